// Base kit: readers of XML-like tags from text files and streams, and line writing to streams.
//
// The tag readers are not XML parsers. They continue from the current position of the input and
// look for the next tag whose name is in a list:
//   - everything that is not such a tag is skipped: other tags, comments (<!-- ... -->), the XML
//     declaration and text between tags;
//   - a name matches an entry of the list whole and without regard to letter case; an end tag's
//     name includes its slash, so "/geomap" in the list matches </geomap>;
//   - the result is the 0-based index of the entry, the tag's attribute text (what follows the
//     name inside the tag, trimmed of blanks, without the closing ">" and without the "/" of an
//     empty-element tag) and its content: the text after the tag's ">" up to the next "<" (empty for
//     an empty-element tag). Attribute text and content may span lines;
//   - at the end of the input (or inside a tag that the input leaves unfinished) the result is
//     HighestIndex with both texts empty;
//   - they consume exactly what they return: the next call, or a line-oriented read of a text file,
//     starts right after the returned content (at the "<" of the following tag).
// Texts are returned as UTF-8, converted from the files' Windows-1252.
#pragma once

#include "platform/classes.h"
#include "platform/textfile.h"

#include <span>
#include <string>
#include <string_view>

namespace orv {

// Tag names to look for; entries 0..HighestIndex are used.
using TTagNameList = std::span<const std::string_view>;

int ReadNextTagInTextFile(TTextFile& File, TTagNameList Tags, int HighestIndex,
                          std::string& Attributes, std::string& Content);
int ReadNextTagInStream(TStream& Stream, TTagNameList Tags, int HighestIndex,
                        std::string& Attributes, std::string& Content);

// Writes the text (UTF-8, stored as Windows-1252 single-byte characters) and CR LF.
void WriteLnStream(TStream& Stream, std::string_view Text);

} // namespace orv
