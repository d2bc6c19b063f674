// Model space and paper space (the blocks a document draws into), the layouts that show them,
// and the drawing's block definitions.

#include <algorithm>

#include "sim/sim_object_base.h"
#include "sim/sim_objects.h"

namespace navisaz::sim {

namespace {

// A layout here is a fixed name with no link to the drawing.
class SimLayout : public AcadLayout {
  public:
    explicit SimLayout(std::u16string name) : name_(std::move(name)) {}
    std::u16string Name() override { return name_; }

  private:
    std::u16string name_;
};

class SimLayouts : public AcadLayouts, SimObject {
  public:
    using SimObject::SimObject;
    std::int32_t Count() override {
        Host();
        // There are always two layouts: the model layout and a single paper layout.
        return 2;
    }
    std::shared_ptr<AcadLayout> Item(const Variant& index) override {
        Host();
        // Index 0 gives the "Model" layout and index 1 gives "Layout1", through MakeLayoutObject.
        return MakeLayoutObject(IndexOf(index, 2) == 0);
    }
};

constexpr const char16_t* ModelSpaceName = u"*Model_Space";
constexpr const char16_t* PaperSpaceName = u"*Paper_Space";

// Model space, paper space, or a block definition (named by definition).
class SimBlock : public AcadBlock, SimObject {
  public:
    // With an empty definition, model picks model space or paper space. With a definition name,
    // the object stands for that block definition, and model is not used by Name, Space or
    // Definitions.
    SimBlock(std::shared_ptr<SimApplication> host, std::shared_ptr<Drawing> drawing, bool model,
             std::u16string definition = {})
        : SimObject(std::move(host), std::move(drawing)),
          model_(model),
          definition_(std::move(definition)) {}

    std::u16string Name() override {
        Host();
        if (!definition_.empty())
            return Definition().name;
        return model_ ? ModelSpaceName : PaperSpaceName;
    }
    // A block definition's attribute definitions come after its entities.
    std::int32_t Count() override {
        // Spaces have no attribute definitions, so their count is just their entities.
        return static_cast<std::int32_t>(Space().size() + Definitions().size());
    }
    EntityPtr Item(const Variant& index) override {
        auto& space = Space();
        const std::vector<std::size_t> definitions = Definitions();
        // Entities come first. With 3 entities and 2 attribute definitions, index 3 gives
        // definitions[0] and index 4 gives definitions[1].
        const std::size_t at = IndexOf(index, space.size() + definitions.size());
        if (at >= space.size())
            return MakeAttributeObject(host_, drawing_, definitions[at - space.size()]);
        return Wrap(space[at]);
    }
    EntityPtr AddText(const std::u16string& text, const Variant& insertionPoint,
                      double height) override {
        const Point3 at = PointFromVariant(insertionPoint);
        // Writing the test as !(height > 0) rejects NaN as well as zero and negative heights.
        if (!(height > 0))
            InvalidArgument("Height: must be positive");
        // AddEntity appends the new entity to the live list that Space() returns; its fields are
        // filled in afterwards.
        EntityRef e = Data().AddEntity(Space(), EntityKind::Text);
        e->text = text;
        e->insertion = at;
        e->height = height;
        return Wrap(e);
    }
    EntityPtr AddMText(const Variant& insertionPoint, double width,
                       const std::u16string& text) override {
        const Point3 at = PointFromVariant(insertionPoint);
        // A width of zero is allowed; only negative widths are refused.
        if (width < 0)
            InvalidArgument("Width");
        EntityRef e = Data().AddEntity(Space(), EntityKind::MText);
        e->text = text;
        e->insertion = at;
        e->width = width;
        const Variant size = Data().Variable(u"TEXTSIZE");
        // The height comes from the drawing's TEXTSIZE variable, or 2.5 when that variable is not
        // set.
        e->height = size.IsEmpty() ? 2.5 : size.ToDouble();
        return Wrap(e);
    }
    EntityPtr AddLeader(const Variant& points, const Variant& annotation,
                        LeaderType leaderType) override {
        const std::vector<double> values = DoublesFromVariant(points);
        // At least two points of three coordinates each are needed. 6 values make two points, and
        // 7 or 3 values are rejected.
        if (values.size() < 6 || values.size() % 3 != 0)
            InvalidArgument("PointsArray");
        // The annotation may be null, empty or an object; anything else is rejected.
        if (!annotation.IsNull() && !annotation.IsEmpty() && !annotation.IsObject()) {
            InvalidArgument("Annotation");
        }
        // The leader type's code must lie from LineNoArrow to SplineWithArrow, inclusive.
        if (CodeOf(leaderType) < CodeOf(LeaderType::LineNoArrow) ||
            CodeOf(leaderType) > CodeOf(LeaderType::SplineWithArrow))
            InvalidArgument("Type");
        EntityRef e = Data().AddEntity(Space(), EntityKind::Leader);
        for (std::size_t i = 0; i < values.size(); i += 3) {
            e->points.push_back({values[i], values[i + 1], values[i + 2]});
        }
        e->leaderType = leaderType;
        return Wrap(e);
    }
    EntityPtr InsertBlock(const Variant& insertionPoint, const std::u16string& name, double xScale,
                          double yScale, double zScale, double rotation, const Variant&) override {
        const Point3 at = PointFromVariant(insertionPoint);
        // A zero scale on any axis is rejected. Negative scales pass.
        if (xScale == 0 || yScale == 0 || zScale == 0)
            InvalidArgument("scale");
        Drawing& drawing = Data();
        std::u16string blockName = name;
        // A name is read as a file when it holds a slash or backslash, or ends in .dwg or .dxf in
        // any case. "Door" is a block name, while "parts\Door" and "door.DWG" are files.
        const bool isFile = name.find_first_of(u"\\/") != std::u16string::npos ||
                            FoldCase(name).ends_with(u".DWG") || FoldCase(name).ends_with(u".DXF");
        if (isFile) {
            // A file defines, or redefines, the block named after the file's stem, and that stem
            // becomes the name to insert.
            blockName = DefineBlockFromFile(drawing, name);
        } else if (drawing.FindBlock(name) == nullptr) {
            throw HostError("Invalid input: no block named " + Narrow(name));
        }
        EntityRef e = drawing.AddEntity(Space(), EntityKind::Insert);
        // The insert takes the definition's own spelling of the name, not the caller's.
        e->block->blockName = drawing.FindBlock(blockName)->name;
        e->insertion = at;
        e->block->xScale = xScale;
        e->block->yScale = yScale;
        e->block->zScale = zScale;
        e->rotation = rotation;
        return Wrap(e);
    }
    std::shared_ptr<AcadLayout> Layout() override {
        Host();
        if (!definition_.empty())
            throw HostError("The block " + Narrow(definition_) + " is not a layout's");
        return MakeLayoutObject(model_);
    }
    // No block of this host is an external reference.
    bool IsXRef() override {
        Name();  // the host is free and the block is there
        return false;
    }

  private:
    std::vector<std::size_t> Definitions() const {
        const Drawing& drawing = Data();
        // This is empty for the spaces, and when the drawing has no attribute store.
        if (definition_.empty() || !drawing.attributes)
            return {};
        return drawing.attributes->OfBlock(Definition().name);
    }
    BlockDefinition& Definition() const {
        // The definition is found by name on every call. One removed since raises an error.
        BlockDefinition* block = Data().FindBlock(definition_);
        if (block == nullptr)
            throw HostError("The block " + Narrow(definition_) + " is gone");
        return *block;
    }
    std::vector<EntityRef>& Space() const {
        if (!definition_.empty())
            return Definition().entities;
        // A reference to the live list is returned, so entities added through it land in the
        // drawing itself.
        return model_ ? Data().modelSpace : Data().paperSpace;
    }
    EntityPtr Wrap(EntityRef e) const { return MakeEntityObject(host_, drawing_, std::move(e)); }

    // Reads a drawing file and (re)defines the block named after it from its model space.
    std::u16string DefineBlockFromFile(Drawing& drawing, const std::u16string& path) {
        // Without a file reader on the host, no file can be inserted.
        if (!host_->drawingFileReader) {
            throw HostError("Cannot read drawing files: " + Narrow(path));
        }
        const std::shared_ptr<Drawing> source = host_->drawingFileReader(path);
        // The stem is taken after the last slash or backslash (npos + 1 is 0 when there is none),
        // then cut before the last dot. "C:\parts\door.dwg" becomes "door", and "door" stays
        // "door".
        std::u16string stem = path.substr(path.find_last_of(u"\\/") + 1);
        stem = stem.substr(0, stem.find_last_of(u'.'));
        BlockDefinition* block = drawing.FindBlock(stem);
        if (block == nullptr) {
            drawing.blocks.push_back({.name = stem});
            block = &drawing.blocks.back();
        }
        // An existing block of that name loses its old entities before the file's entities are
        // copied in.
        block->entities.clear();
        const Variant base = source->Variable(u"INSBASE");
        // The file's INSBASE becomes the base point when it is an array; otherwise the base point
        // is the origin.
        block->basePoint = base.IsArray() ? PointFromVariant(base) : Point3{};
        for (const EntityRef& entity : source->modelSpace) {
            // Each model-space entity is copied into a new EntityData and given a handle from this
            // drawing's NewHandle.
            auto copy = std::make_shared<EntityData>(*entity);
            copy->handle = drawing.NewHandle();
            block->entities.push_back(std::move(copy));
        }
        // The blocks the file's own inserts need come along.
        for (const BlockDefinition& nested : source->blocks) {
            // A nested definition is copied only when this drawing has no block of that name and
            // the name does not start with '*'. Existing definitions stay as they are.
            if (drawing.FindBlock(nested.name) == nullptr && !nested.name.starts_with(u"*")) {
                drawing.blocks.push_back(nested);
            }
        }
        return stem;
    }

    bool model_;
    std::u16string definition_;
};

// Every block of the drawing, as the host's Blocks collection lists them: model space, paper
// space, then the block definitions. Reached by name only.
class SimBlocks : public AcadBlocks, SimObject {
  public:
    using SimObject::SimObject;

    std::int32_t Count() override { return static_cast<std::int32_t>(Names().size()); }
    std::shared_ptr<AcadBlock> Item(const Variant& index) override {
        const std::vector<std::u16string> names = Names();
        std::size_t at = 0;
        // A string index is matched with SameName against the listed names; any other index goes
        // through IndexOf.
        if (index.IsString()) {
            const auto found = std::find_if(names.begin(), names.end(), [&](const auto& name) {
                return SameName(name, index.ToString());
            });
            if (found == names.end())
                throw HostError("Key not found: " + Narrow(index.ToString()));
            at = static_cast<std::size_t>(found - names.begin());
        } else {
            at = IndexOf(index, names.size());
        }
        // Positions 0 and 1 are the two spaces. Later positions become block-definition objects
        // for the name at that position.
        if (at < 2)
            return MakeSpaceObject(host_, drawing_, at == 0);
        return std::make_shared<SimBlock>(host_, drawing_, false, names[at]);
    }

  private:
    // The spaces first; the definitions of the spaces' own blocks are the spaces.
    std::vector<std::u16string> Names() const {
        std::vector<std::u16string> names{ModelSpaceName, PaperSpaceName};
        for (const BlockDefinition& block : Data().blocks) {
            // Definitions named like the spaces are skipped so the spaces are not listed twice.
            // Blocks [*Model_Space, Door, *Paper_Space] list as [*Model_Space, *Paper_Space,
            // Door], which makes a count of 3.
            if (!SameName(block.name, ModelSpaceName) && !SameName(block.name, PaperSpaceName))
                names.push_back(block.name);
        }
        return names;
    }
};

}  // namespace

std::shared_ptr<AcadBlocks> MakeBlocksObject(std::shared_ptr<SimApplication> host,
                                             std::shared_ptr<Drawing> drawing) {
    return std::make_shared<SimBlocks>(std::move(host), std::move(drawing));
}

std::shared_ptr<AcadBlock> MakeSpaceObject(std::shared_ptr<SimApplication> host,
                                           std::shared_ptr<Drawing> drawing, bool model) {
    // A space object has an empty definition name.
    return std::make_shared<SimBlock>(std::move(host), std::move(drawing), model);
}

std::shared_ptr<AcadLayout> MakeLayoutObject(bool model) {
    // The model layout is named "Model" and the other is named "Layout1".
    return std::make_shared<SimLayout>(model ? u"Model" : u"Layout1");
}

std::shared_ptr<AcadLayouts> MakeLayoutsObject(std::shared_ptr<SimApplication> host,
                                               std::shared_ptr<Drawing> drawing) {
    return std::make_shared<SimLayouts>(std::move(host), std::move(drawing));
}

}  // namespace navisaz::sim
