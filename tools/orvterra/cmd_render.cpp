// orvterra render: the view a map of a given size composes from a calibration file, as PNG.
#include "command.h"
#include "render_view.h"

#include "platform/sysutils.h"

namespace {

struct TRenderArgs {
    std::string CalFile;
    std::string DataId;
    orvterra::TViewOptions View;
    orvterra::TOverlayOptions Overlays;
};

// The map image named in a calibration file: a name without a directory is looked for next to
// the calibration file.
std::string ImageNextTo(const std::string& CalFile, const std::string& ImageName) {
    if (ImageName.empty() || !orv::ExtractFilePath(ImageName).empty())
        return ImageName;
    return orv::ExtractFilePath(CalFile) + ImageName;
}

void LoadCalibratedMap(orvterra::TRenderMap& Map, const TRenderArgs& Args) {
    if (!orv::FileExists(Args.CalFile))
        throw orv::Exception("Cannot open file \"" + Args.CalFile + "\": No such file");
    Map.OnMapImageRequest = [&Args](orv::TObject*, std::string& FileName) {
        FileName = ImageNextTo(Args.CalFile, FileName);
    };
    // Loading the data set loads the map image it names (through the handler above) and fits it.
    if (!Map.LoadCalDataFromXML(Args.CalFile, Args.DataId))
        throw orv::Exception("Data set \"" + Args.DataId + "\" not found in \"" + Args.CalFile +
                             "\"");
}

void Setup(CLI::App& App, int& /*ExitCode*/) {
    auto args = std::make_shared<TRenderArgs>();
    auto* cmd = App.add_subcommand(
        "render", "Render the view of a calibrated map to a PNG file (no window needed)");
    cmd->add_option("CALFILE", args->CalFile, "Calibration file")->required();
    cmd->add_option("--id", args->DataId, "Data set of the file (default: the first)");
    orvterra::AddViewOptions(*cmd, args->View);
    orvterra::AddOverlayOptions(*cmd, args->Overlays);
    cmd->callback([args] {
        orvterra::TRenderMap map;
        LoadCalibratedMap(map, *args);
        orvterra::ApplyOverlays(map, args->Overlays);
        orvterra::RenderView(map, args->View);
    });
}

} // namespace

ORVTERRA_COMMAND("render", Setup)
