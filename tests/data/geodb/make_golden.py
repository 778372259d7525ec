#!/usr/bin/env python3
"""Writes the expected bytes of the seven files of a small database as annotated hex dumps.

The bytes are assembled from the record layouts (offset, size, meaning) with Python's struct
module, independently of the library, after this fixed sequence of operations (the one the
golden test performs):

  1. open "golden" in an empty folder (creates the seven files)
  2. Description "Golden test", Revision 7
  3. AddTown  "Wien"   date 45000.5, state 3, location (48.25, 16.375), altitude 171, class 2, tag 99
  4. AddRiver "Donau"  date 45000.75, points (48.5, 16.25) (48.0, 17.0) (48.25, 16.5)
  5. AddLake  "Südsee" date 45000.875, points (47.75, 16.75) (47.875, 16.875) (47.5, 16.625)
  6. AddBLOB  "Note"   date 45001.25, box 47.5/48.25/16.375/17.0, class 9, tag -1,
                       keywords "k1", caption "Ca", descriptor "d", data "ABC"
  7. DeleteData(1)     (the BLOB, entry 4, moves into entry 1)
  8. AddTown  "Graz"   date 45002.0, location (47.0625, 15.4375), altitude 353, class 1

Index contents follow the insertion rule (binary search; an equal key goes in front of the equal
record the search stops on) and the deletion rule (remove, renumber the moved entry, shorten),
worked out by hand in the comments below. Run: python3 make_golden.py (writes golden.*.hex here).
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


class Dump:
    """Bytes with a comment per field, written as "hex bytes  # offset comment" lines."""

    def __init__(self):
        self.data = bytearray()
        self.lines = []

    def note(self, text):
        self.lines.append("# " + text)

    def field(self, raw, comment):
        offset = len(self.data)
        self.data += raw
        for i in range(0, max(len(raw), 1), 16):
            chunk = raw[i:i + 16]
            text = " ".join("%02x" % b for b in chunk)
            self.lines.append("%-48s # %d %s" % (text, offset + i, comment if i == 0 else "..."))

    def write(self, name):
        with open(os.path.join(HERE, name), "w") as f:
            f.write("\n".join(self.lines) + "\n")


def short_text(text, room, fill):
    raw = text.encode("cp1252")
    assert len(raw) <= room
    return bytes([len(raw)]) + raw + bytes([fill]) * (room - len(raw))


def i32(v): return struct.pack("<i", v)
def f32(v): return struct.pack("<f", v)
def f64(v): return struct.pack("<d", v)


GIT = {"Border": 0, "Town": 1, "City": 2, "Lake": 3, "River": 4, "Road": 5, "Route": 6,
       "BLOB": 7, "Undefined": 8}


def summary_record(out, rec):
    """TgdbData, 120 bytes."""
    start = len(out.data)
    out.note("entry %d: %s \"%s\", ItemId %d" % (rec["entry"], rec["kind"], rec["name"], rec["id"]))
    out.field(i32(rec["id"]), "ItemId")
    out.field(short_text(rec["name"], 59, 0x20), "Name (length byte, text, blanks)")
    out.field(f32(rec["alt"]), "Altitude")
    out.field(bytes([rec["cls"]]), "ClassFlag")
    out.field(bytes(3), "padding")
    out.field(i32(rec["tag"]), "Tag")
    out.field(i32(rec["offset"]), "BlobOffset")
    out.field(f64(rec["date"]), "Date")
    out.field(i32(rec["state"]), "StateFlag")
    out.field(f32(rec["box"][0]), "LatLow")
    out.field(f32(rec["box"][1]), "LatHigh")
    out.field(f32(rec["box"][2]), "LongLow")
    out.field(f32(rec["box"][3]), "LongHigh")
    out.field(bytes([GIT[rec["kind"]]]), "ItemKind")
    out.field(bytes(3), "padding")
    out.field(i32(rec["count"]), "NumPoints / Size")
    out.field(bytes([rec["closed"]]), "Closed")
    out.field(bytes(3), "padding")
    assert len(out.data) - start == 120


def points(out, pts, what):
    out.note(what)
    for lat, lon in pts:
        out.field(f32(lat) + f32(lon), "Latit %g, Longit %g" % (lat, lon))


def main():
    river = [(48.5, 16.25), (48.0, 17.0), (48.25, 16.5)]
    lake = [(47.75, 16.75), (47.875, 16.875), (47.5, 16.625)]
    # Data file: header, river block at 260, lake block at 284, BLOB block at 308 (meta + 3).
    river_at, lake_at, blob_at = 260, 260 + 24, 260 + 48

    gdd = Dump()
    gdd.note("TgdbSystemData, 260 bytes")
    gdd.field(i32(5), "HighestID 5 (identifiers 1..5 issued)")
    gdd.field(i32(4), "DBVersion 4")
    gdd.field(short_text("Golden test", 63, 0), "Description")
    gdd.field(i32(7), "Revision 7")
    gdd.field(bytes(184), "Reserved")
    points(gdd, river, "river Donau, 3 points")
    points(gdd, lake, "lake Südsee, 3 points")
    gdd.note("BLOB Note: TMetaInfo (1024 bytes) then the 3 data bytes")
    gdd.field(short_text("k1", 255, 0), "Keywords")
    gdd.field(short_text("Ca", 127, 0), "Caption")
    gdd.field(short_text("", 127, 0), "FilePath")
    gdd.field(short_text("d", 255, 0), "Descriptor")
    gdd.field(short_text("", 255, 0), "Comment")
    gdd.field(b"ABC", "data")
    assert len(gdd.data) == blob_at + 1027
    gdd.write("golden.orvgdd.hex")

    gds = Dump()
    summary_record(gds, dict(entry=1, kind="BLOB", name="Note", id=4, alt=0, cls=9, tag=-1,
                                   offset=blob_at, date=45001.25, state=0,
                                   box=(47.5, 48.25, 16.375, 17.0), count=3, closed=0))
    summary_record(gds, dict(entry=2, kind="River", name="Donau", id=2, alt=0, cls=0, tag=0,
                                   offset=river_at, date=45000.75, state=0,
                                   box=(48.0, 48.5, 16.25, 17.0), count=3, closed=0))
    summary_record(gds, dict(entry=3, kind="Lake", name="Südsee", id=3, alt=0, cls=0, tag=0,
                                   offset=lake_at, date=45000.875, state=0,
                                   box=(47.5, 47.875, 16.625, 16.875), count=3, closed=1))
    summary_record(gds, dict(entry=4, kind="Town", name="Graz", id=5, alt=353, cls=1, tag=0,
                                   offset=-1, date=45002.0, state=0,
                                   box=(47.0625, 47.0625, 15.4375, 15.4375), count=0, closed=0))
    gds.write("golden.orvgds.hex")

    # Indexes: (key, index) with index = entry - 1.
    #   before the delete (entries Wien 0, Donau 1, Südsee 2, Note 3):
    #     LatLow   (47.5,3) (47.5,2) (48.0,1) (48.25,0)     Note's 47.5 goes in front of Südsee's
    #     LatHigh  (47.875,2) (48.25,3) (48.25,0) (48.5,1)  Note's 48.25 in front of Wien's
    #     LongLow  (16.25,1) (16.375,3) (16.375,0) (16.625,2)
    #     LongHigh (16.375,0) (16.875,2) (17.0,3) (17.0,1)  the search meets Donau's 17.0 last
    #   DeleteData(1) removes Wien's records, renumbers Note 3 -> 0, shortens to 3;
    #   Graz (index 3) has the smallest keys and goes to the front of the four edge indexes.
    indexes = {
        0: ("<i", [(2, 1), (3, 2), (4, 0), (5, 3)], "ItemID"),
        1: ("<f", [(47.0625, 3), (47.5, 0), (47.5, 2), (48.0, 1)], "LatLow"),
        2: ("<f", [(47.0625, 3), (47.875, 2), (48.25, 0), (48.5, 1)], "LatHigh"),
        3: ("<f", [(15.4375, 3), (16.25, 1), (16.375, 0), (16.625, 2)], "LongLow"),
        4: ("<f", [(15.4375, 3), (16.875, 2), (17.0, 0), (17.0, 1)], "LongHigh"),
    }
    for k, (fmt, recs, key) in indexes.items():
        ix = Dump()
        ix.note("index %d by %s: %s (4 bytes), index (int32, entry - 1)" % (k, key, key))
        for value, index in recs:
            ix.field(struct.pack(fmt, value) + i32(index), "%s %g, index %d" % (key, value, index))
        ix.write("golden.orvgi%d.hex" % k)


if __name__ == "__main__":
    main()
