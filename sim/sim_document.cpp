// The document: one open drawing, the way into its spaces, tables, selection sets and command
// line.

#include <filesystem>

#include "sim/own_members.h"
#include "sim/sim_object_base.h"
#include "sim/sim_objects.h"
#include "support/shown_texts.h"

namespace navisaz::sim {

namespace {

class SimPlot : public AcadPlot {};

// Every member reaches the drawing through Host or Data, so the host's free check runs before
// anything else. The collection getters pass the same host_ and drawing_ pointers on, so the
// objects they make share this document's drawing.
class SimDocument : public AcadDocument, SimObject {
  public:
    using SimObject::SimObject;

    std::u16string Name() override { return Data().name; }
    std::shared_ptr<AcadBlock> ModelSpace() override {
        // Host is called only for its free check; its result is dropped, and the space object gets
        // the shared pointers themselves.
        Host();
        return MakeSpaceObject(host_, drawing_, true);
    }
    std::shared_ptr<AcadBlock> PaperSpace() override {
        Host();
        return MakeSpaceObject(host_, drawing_, false);
    }
    SpaceCode ActiveSpace() override {
        return Data().modelSpaceActive ? SpaceCode::ModelSpace : SpaceCode::PaperSpace;
    }
    void put_ActiveSpace(SpaceCode space) override {
        // An enum value outside the two spaces, such as a cast integer, is refused before the flag
        // changes. ActiveSpace and ActiveLayout both read this flag.
        if (space != SpaceCode::PaperSpace && space != SpaceCode::ModelSpace)
            InvalidArgument("ActiveSpace");
        Data().modelSpaceActive = space == SpaceCode::ModelSpace;
    }
    std::shared_ptr<AcadLayers> Layers() override {
        Host();
        return MakeLayersObject(host_, drawing_);
    }
    std::shared_ptr<AcadLayer> ActiveLayer() override {
        // The current layer is found by the name CLAYER holds, through the layers collection's
        // Item. A name that no longer matches a layer fails as that Item fails.
        const std::u16string name = Data().Variable(u"CLAYER").ToString();
        return Layers()->Item(Variant(name));
    }
    void put_ActiveLayer(const std::shared_ptr<AcadLayer>& layer) override {
        Drawing& drawing = Data();
        if (!layer)
            InvalidArgument("ActiveLayer");
        const std::u16string name = layer->Name();
        // The match is by name only, so a layer object of another drawing is taken when this
        // drawing has a layer of that name. CLAYER then stores the passed object's spelling, not
        // this table's.
        if (drawing.FindLayer(name) == nullptr)
            InvalidArgument("ActiveLayer: not of this drawing");
        drawing.SetVariable(u"CLAYER", Variant(name));
    }
    std::shared_ptr<AcadLayouts> Layouts() override {
        Host();
        return MakeLayoutsObject(host_, drawing_);
    }
    std::shared_ptr<AcadLayout> ActiveLayout() override {
        // The layout object is built from the space flag alone and gets neither the host nor the
        // drawing.
        return MakeLayoutObject(Data().modelSpaceActive);
    }
    std::shared_ptr<AcadPlot> Plot() override {
        Host();
        return std::make_shared<SimPlot>();
    }
    std::shared_ptr<AcadSelectionSets> SelectionSets() override {
        Host();
        return MakeSelectionSetsObject(host_, drawing_);
    }
    std::shared_ptr<AcadUtility> Utility() override {
        Host();
        return MakeUtilityObject(host_, drawing_);
    }
    std::shared_ptr<AcadTextStyles> TextStyles() override {
        Host();
        return MakeTextStylesObject(host_, drawing_);
    }
    std::shared_ptr<AcadLinetypes> Linetypes() override {
        Host();
        return MakeLinetypesObject(host_, drawing_);
    }
    void SendCommand(const std::u16string& command) override {
        SimApplication& host = Host();
        // The command is logged before it is typed, so the log holds it even when TypeCommand
        // throws.
        host.commandLog.push_back(command);
        host.TypeCommand(*drawing_, command);
    }
    void SetVariable(const std::u16string& name, const Variant& value) override {
        Drawing& drawing = Data();
        // Variable gives an empty value for a name the drawing does not have, so only existing
        // variables can be set. A new name becomes the host's error and is never created.
        if (drawing.Variable(name).IsEmpty()) {
            throw HostError("Error setting system variable " + Narrow(name));
        }
        drawing.SetVariable(name, value);
    }
    Variant GetVariable(const std::u16string& name) override {
        const Variant value = Data().Variable(name);
        if (value.IsEmpty())
            throw HostError("Error getting system variable " + Narrow(name));
        return value;
    }
    void LoadShapeFile(const std::u16string& fullPath) override {
        SimApplication& host = Host();
        std::error_code error;
        // The error_code overload reports a filesystem failure as "not a regular file" instead of
        // throwing. A missing path, a directory or an unreadable path all end in HostError.
        if (!std::filesystem::is_regular_file(Narrow(fullPath), error)) {
            throw HostError("Error loading shape file: " + Narrow(fullPath));
        }
        // The message is written to the host's command line before SHPNAME is set.
        host.WriteLine(shown::Fill(shown::ShapeLoaded, {fullPath}));
        Data().SetVariable(u"SHPNAME", Variant(fullPath));
    }
    // The regen mode is ignored; only the free check runs.
    void Regen(std::int32_t) override { Host(); }

    // The text style new texts take: a member of the host's document the program reaches only by
    // name.
    std::shared_ptr<AcadTextStyle> ActiveTextStyle() {
        return TextStyles()->Item(Variant(Data().Variable(u"TEXTSTYLE").ToString()));
    }
    void put_ActiveTextStyle(const std::shared_ptr<AcadTextStyle>& style) {
        if (!style)
            InvalidArgument("ActiveTextStyle");
        Drawing& drawing = Data();
        const TextStyleData* found = drawing.FindTextStyle(style->Name());
        if (found == nullptr)
            InvalidArgument("ActiveTextStyle: not of this drawing");
        // The style table's own spelling is stored, not the name of the passed object. This
        // differs from put_ActiveLayer.
        drawing.SetVariable(u"TEXTSTYLE", Variant(found->name));
    }

    // Saves the drawing to a file (the host's writer does).
    void SaveAs(const std::u16string& path) override {
        SimApplication& host = Host();
        // An empty writer function means this host cannot save, and the call fails before the
        // drawing is touched.
        if (!host.drawingFileWriter)
            throw HostError("This host cannot save drawings");
        host.drawingFileWriter(Data(), path);
    }
    // Saves the drawing over the file it was opened from.
    void Save() override {
        const std::u16string path = Data().path;
        // An empty path means there is no file to write over. The message uses the drawing's name
        // instead.
        if (path.empty())
            throw HostError("The drawing " + Narrow(drawing_->name) + " was never saved");
        SaveAs(path);
    }
    // Closes the drawing, saved first when saveChanges says so (to fileName, when given).
    void Close(const Variant& saveChanges, const Variant& fileName) override {
        // An empty or false saveChanges closes without saving. A failing save throws before
        // CloseDrawing, so the drawing stays open.
        if (!saveChanges.IsEmpty() && saveChanges.ToBool()) {
            if (fileName.IsEmpty())
                Save();
            else
                SaveAs(fileName.ToString());
        }
        Host().CloseDrawing(drawing_);
    }
    std::shared_ptr<AcadBlocks> Blocks() override {
        Host();
        return MakeBlocksObject(host_, drawing_);
    }

    Variant Invoke(std::u16string_view member, CallKind kind,
                   const std::vector<Variant>& args) override;
};

// The members SimDocument answers by name besides the contract's.
constexpr Member<SimDocument> DocumentMembers[] = {
    {u"ActiveTextStyle", Read<&SimDocument::ActiveTextStyle>,
     Write<&SimDocument::put_ActiveTextStyle>},
};

Variant SimDocument::Invoke(std::u16string_view member, CallKind kind,
                            const std::vector<Variant>& args) {
    // The member name is looked up in DocumentMembers. Its single entry makes ActiveTextStyle the
    // only pair read and written this way.
    return InvokeMember<SimDocument>(DocumentMembers, *this, member, kind, args);
}

}  // namespace

std::shared_ptr<AcadDocument> MakeDocumentObject(std::shared_ptr<SimApplication> host,
                                                 std::shared_ptr<Drawing> drawing) {
    return std::make_shared<SimDocument>(std::move(host), std::move(drawing));
}

}  // namespace navisaz::sim
