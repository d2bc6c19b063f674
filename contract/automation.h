#pragma once

// The host contract: one interface per automation object of the CAD host the program drives,
// one method per member it calls, with the member's name and argument order. Property getters
// carry the member's name, setters put_ and the name. Every failure is a HostError.
//
// The substitute host implements the methods. An object that does not (a client object across a
// process boundary) answers each through its row of the member table (contract/member_table.h),
// which says how the method is called by identifier or by name: that is what every method's body
// here does.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "contract/member_binding.h"
#include "contract/variant.h"

namespace navisaz {

enum class CallKind { PropertyGet, PropertyPut, Method };

// The host's enumerations the program uses, with the values its automation interface takes and
// gives.

// What AcadEntity::EntityType answers.
enum class EntityTypeCode : std::int32_t {
    BlockReference = 7,
    Circle = 8,
    Hatch = 17,
    Leader = 18,
    Line = 19,
    MText = 21,
    Point = 22,
    Polyline = 23,
    LightweightPolyline = 24,
    Text = 32,
};

// Colours an entity takes from its block or its layer (AcadEntity::color).
inline constexpr std::int32_t ColorByBlock = 0;
inline constexpr std::int32_t ColorByLayer = 256;

// AcadDocument::ActiveSpace.
enum class SpaceCode : std::int32_t { PaperSpace = 0, ModelSpace = 1 };

// AcadBlock::AddLeader's leader type.
enum class LeaderType : std::int32_t {
    LineNoArrow = 0,
    SplineNoArrow = 1,
    LineWithArrow = 2,
    SplineWithArrow = 3,
};

// AcadEntity::SetPattern's pattern type.
enum class HatchPatternType : std::int32_t { UserDefined = 0, Predefined = 1, CustomDefined = 2 };

// AcadEntity::Alignment of a single-line text (contract/text_alignment.h tells where each puts it).
enum class TextAlignment : std::int32_t {
    Left = 0,
    Center = 1,
    Right = 2,
    Aligned = 3,
    Middle = 4,
    Fit = 5,
    TopLeft = 6,
    TopCenter = 7,
    TopRight = 8,
    MiddleLeft = 9,
    MiddleCenter = 10,
    MiddleRight = 11,
    BottomLeft = 12,
    BottomCenter = 13,
    BottomRight = 14,
};

// The value an enumeration travels as.
template <typename Code>
constexpr std::int32_t CodeOf(Code code) {
    return static_cast<std::int32_t>(code);
}

// Every automation object.
class Dispatch : public std::enable_shared_from_this<Dispatch> {
  public:
    virtual ~Dispatch() = default;
    // Late binding by member name (case-insensitive), for the calls the program makes through an
    // untyped handle. An object answers the members the member table gives its type: a property
    // its value to a get, a method call or a put without a value; a put with a value writes it
    // where the property can be written (a read-only property answers its value); a method runs
    // with at least its required arguments. Anything else is an unknown name.
    virtual Variant Invoke(std::u16string_view member, CallKind kind,
                           const std::vector<Variant>& args);

  protected:
    // A contract method the object does not implement itself, as its served method, with its
    // arguments (out arguments are written back). Here it fails as the host fails a member the
    // object does not have.
    virtual Variant CallMember(ServeFunction method, std::vector<Variant>& args);

    // The body of every contract method: its arguments as values through CallMember, and the
    // result back as the method returns it.
    template <auto Method, typename... Args>
    typename MethodTraits<decltype(Method)>::Result Forward(Args&... args) {
        using Result = typename MethodTraits<decltype(Method)>::Result;
        std::vector<Variant> values{ToVariant<std::remove_cvref_t<Args>>(args)...};
        Variant result = CallMember(&Serve<Method>, values);
        WriteBack<Method>(values, std::index_sequence_for<Args...>{}, args...);
        if constexpr (std::is_void_v<Result>) {
            return;
        } else if constexpr (requires { typename Result::element_type; }) {
            if (result.IsEmpty() || result.IsNull())
                return nullptr;
            return FromVariant<Result>(result);
        } else {
            return FromVariant<Result>(result);
        }
    }

  private:
    template <auto Method, std::size_t... I, typename... Args>
    static void WriteBack(const std::vector<Variant>& values, std::index_sequence<I...>,
                          Args&... args) {
        (WriteOut<typename MethodTraits<decltype(Method)>::template Argument<I>>(args, values[I]),
         ...);
    }
    template <typename Parameter, typename Arg>
    static void WriteOut([[maybe_unused]] Arg& arg, [[maybe_unused]] const Variant& value) {
        if constexpr (std::is_same_v<Parameter, Variant&>)
            arg = value;
    }
};

// A collection of the host: how many items it holds and one of them, by position or by name.
template <typename Element>
class AcadCollection : public Dispatch {
  public:
    virtual std::int32_t Count() { return Forward<&AcadCollection::Count>(); }
    virtual std::shared_ptr<Element> Item(const Variant& index) {
        return Forward<&AcadCollection::Item>(index);
    }
};

class AcadEntity : public Dispatch {
  public:
    // "AcDbText", "AcDbMText", "AcDbPoint", ...
    virtual std::u16string ObjectName() { return Forward<&AcadEntity::ObjectName>(); }
    virtual EntityTypeCode EntityType() { return Forward<&AcadEntity::EntityType>(); }
    virtual std::u16string Handle() { return Forward<&AcadEntity::Handle>(); }

    virtual std::u16string TextString() { return Forward<&AcadEntity::TextString>(); }
    virtual void put_TextString(const std::u16string& text) {
        Forward<&AcadEntity::put_TextString>(text);
    }
    virtual double Height() { return Forward<&AcadEntity::Height>(); }
    virtual void put_Height(double height) { Forward<&AcadEntity::put_Height>(height); }
    virtual double Rotation() { return Forward<&AcadEntity::Rotation>(); }
    virtual void put_Rotation(double radians) { Forward<&AcadEntity::put_Rotation>(radians); }
    virtual Variant InsertionPoint() { return Forward<&AcadEntity::InsertionPoint>(); }
    virtual void put_InsertionPoint(const Variant& point) {
        Forward<&AcadEntity::put_InsertionPoint>(point);
    }
    virtual TextAlignment Alignment() { return Forward<&AcadEntity::Alignment>(); }
    virtual void put_Alignment(TextAlignment alignment) {
        Forward<&AcadEntity::put_Alignment>(alignment);
    }
    virtual bool Backward() { return Forward<&AcadEntity::Backward>(); }
    virtual void put_Backward(bool backward) { Forward<&AcadEntity::put_Backward>(backward); }
    virtual std::u16string StyleName() { return Forward<&AcadEntity::StyleName>(); }
    virtual void put_StyleName(const std::u16string& style) {
        Forward<&AcadEntity::put_StyleName>(style);
    }
    virtual double Width() { return Forward<&AcadEntity::Width>(); }  // multi-line text
    virtual Variant Coordinates() { return Forward<&AcadEntity::Coordinates>(); }

    virtual std::int32_t color() { return Forward<&AcadEntity::color>(); }
    virtual void put_color(std::int32_t color) { Forward<&AcadEntity::put_color>(color); }
    virtual std::u16string Layer() { return Forward<&AcadEntity::Layer>(); }
    virtual void put_Layer(const std::u16string& layer) { Forward<&AcadEntity::put_Layer>(layer); }
    virtual std::u16string Linetype() { return Forward<&AcadEntity::Linetype>(); }
    virtual void put_Linetype(const std::u16string& linetype) {
        Forward<&AcadEntity::put_Linetype>(linetype);
    }
    virtual double LinetypeScale() { return Forward<&AcadEntity::LinetypeScale>(); }
    virtual void put_LinetypeScale(double scale) { Forward<&AcadEntity::put_LinetypeScale>(scale); }

    virtual void Move(const Variant& fromPoint, const Variant& toPoint) {
        Forward<&AcadEntity::Move>(fromPoint, toPoint);
    }
    virtual void Delete() { Forward<&AcadEntity::Delete>(); }
    virtual void Update() { Forward<&AcadEntity::Update>(); }
    virtual void GetBoundingBox(Variant& minPoint, Variant& maxPoint) {
        Forward<&AcadEntity::GetBoundingBox>(minPoint, maxPoint);
    }

    // Hatch.
    virtual void SetPattern(HatchPatternType patternType, const std::u16string& name) {
        Forward<&AcadEntity::SetPattern>(patternType, name);
    }
    virtual std::u16string PatternName() { return Forward<&AcadEntity::PatternName>(); }
    virtual double PatternAngle() { return Forward<&AcadEntity::PatternAngle>(); }
    virtual void put_PatternAngle(double radians) {
        Forward<&AcadEntity::put_PatternAngle>(radians);
    }
    virtual double PatternScale() { return Forward<&AcadEntity::PatternScale>(); }
    virtual void put_PatternScale(double scale) { Forward<&AcadEntity::put_PatternScale>(scale); }

    // Block reference.
    virtual std::u16string Name() { return Forward<&AcadEntity::Name>(); }
    virtual double XScaleFactor() { return Forward<&AcadEntity::XScaleFactor>(); }
    virtual void put_XScaleFactor(double scale) { Forward<&AcadEntity::put_XScaleFactor>(scale); }
    virtual double YScaleFactor() { return Forward<&AcadEntity::YScaleFactor>(); }
    virtual void put_YScaleFactor(double scale) { Forward<&AcadEntity::put_YScaleFactor>(scale); }
    virtual bool HasAttributes() { return Forward<&AcadEntity::HasAttributes>(); }
    // An array of its attributes, each an entity ("AcDbAttribute").
    virtual Variant GetAttributes() { return Forward<&AcadEntity::GetAttributes>(); }

    // Attribute and attribute definition: whether it holds a multi-line text of its own.
    virtual bool MTextAttribute() { return Forward<&AcadEntity::MTextAttribute>(); }
};
using EntityPtr = std::shared_ptr<AcadEntity>;

class AcadLayout : public Dispatch {
  public:
    virtual std::u16string Name() { return Forward<&AcadLayout::Name>(); }
};

class AcadLayouts : public AcadCollection<AcadLayout> {
  public:
};

class AcadPlot : public Dispatch {};

// Model space or paper space.
class AcadBlock : public AcadCollection<AcadEntity> {
  public:
    virtual std::u16string Name() { return Forward<&AcadBlock::Name>(); }
    virtual EntityPtr AddText(const std::u16string& text, const Variant& insertionPoint,
                              double height) {
        return Forward<&AcadBlock::AddText>(text, insertionPoint, height);
    }
    virtual EntityPtr AddMText(const Variant& insertionPoint, double width,
                               const std::u16string& text) {
        return Forward<&AcadBlock::AddMText>(insertionPoint, width, text);
    }
    virtual EntityPtr AddLeader(const Variant& points, const Variant& annotation,
                                LeaderType leaderType) {
        return Forward<&AcadBlock::AddLeader>(points, annotation, leaderType);
    }
    // name is a block of the drawing or a drawing file to insert as a block.
    virtual EntityPtr InsertBlock(const Variant& insertionPoint, const std::u16string& name,
                                  double xScale, double yScale, double zScale, double rotation,
                                  const Variant& password) {
        return Forward<&AcadBlock::InsertBlock>(insertionPoint, name, xScale, yScale, zScale,
                                                rotation, password);
    }
    virtual std::shared_ptr<AcadLayout> Layout() { return Forward<&AcadBlock::Layout>(); }
    // Whether the block is an external reference (another drawing's).
    virtual bool IsXRef() { return Forward<&AcadBlock::IsXRef>(); }
};

// Every block of a drawing: model space, paper space and the block definitions.
class AcadBlocks : public AcadCollection<AcadBlock> {
  public:
};

class AcadUtility : public Dispatch {
  public:
    virtual void Prompt(const std::u16string& message) { Forward<&AcadUtility::Prompt>(message); }
    // Both arguments are optional (Empty); the result is an array of three doubles.
    virtual Variant GetPoint(const Variant& basePoint, const Variant& prompt) {
        return Forward<&AcadUtility::GetPoint>(basePoint, prompt);
    }
    virtual void InitializeUserInput(std::int32_t bits, const Variant& keywords) {
        Forward<&AcadUtility::InitializeUserInput>(bits, keywords);
    }
    virtual std::int32_t GetInteger(const Variant& prompt) {
        return Forward<&AcadUtility::GetInteger>(prompt);
    }
};

class AcadSelectionSet : public AcadCollection<AcadEntity> {
  public:
    virtual std::u16string Name() { return Forward<&AcadSelectionSet::Name>(); }
    virtual void Clear() { Forward<&AcadSelectionSet::Clear>(); }
    // Optional filter: DXF group codes (array of 16-bit integers) and their values.
    virtual void SelectOnScreen(const Variant& filterType, const Variant& filterData) {
        Forward<&AcadSelectionSet::SelectOnScreen>(filterType, filterData);
    }
    virtual void Delete() { Forward<&AcadSelectionSet::Delete>(); }
};

class AcadSelectionSets : public AcadCollection<AcadSelectionSet> {
  public:
    virtual std::shared_ptr<AcadSelectionSet> Add(const std::u16string& name) {
        return Forward<&AcadSelectionSets::Add>(name);
    }
};

class AcadTextStyle : public Dispatch {
  public:
    virtual std::u16string Name() { return Forward<&AcadTextStyle::Name>(); }
    virtual std::u16string fontFile() { return Forward<&AcadTextStyle::fontFile>(); }
    virtual void put_fontFile(const std::u16string& file) {
        Forward<&AcadTextStyle::put_fontFile>(file);
    }
    virtual std::int32_t TextGenerationFlag() {
        return Forward<&AcadTextStyle::TextGenerationFlag>();
    }
    virtual void put_TextGenerationFlag(std::int32_t flag) {
        Forward<&AcadTextStyle::put_TextGenerationFlag>(flag);
    }
    virtual void SetFont(const std::u16string& typeface, bool bold, bool italic,
                         std::int32_t charset, std::int32_t pitchAndFamily) {
        Forward<&AcadTextStyle::SetFont>(typeface, bold, italic, charset, pitchAndFamily);
    }
    virtual std::u16string Typeface() {
        return Forward<&AcadTextStyle::Typeface>();
    }  // the Windows font set by SetFont, if any
};

class AcadTextStyles : public AcadCollection<AcadTextStyle> {
  public:
    // Returns the style of that name, new or existing.
    virtual std::shared_ptr<AcadTextStyle> Add(const std::u16string& name) {
        return Forward<&AcadTextStyles::Add>(name);
    }
};

class AcadLayer : public Dispatch {
  public:
    virtual std::u16string Name() { return Forward<&AcadLayer::Name>(); }
    virtual std::int32_t color() { return Forward<&AcadLayer::color>(); }
    virtual void put_color(std::int32_t color) { Forward<&AcadLayer::put_color>(color); }
    virtual std::int32_t Lineweight() { return Forward<&AcadLayer::Lineweight>(); }
    virtual void put_Lineweight(std::int32_t lineweight) {
        Forward<&AcadLayer::put_Lineweight>(lineweight);
    }
};

class AcadLayers : public AcadCollection<AcadLayer> {
  public:
    // Returns the layer of that name, new or existing.
    virtual std::shared_ptr<AcadLayer> Add(const std::u16string& name) {
        return Forward<&AcadLayers::Add>(name);
    }
};

class AcadLinetype : public Dispatch {
  public:
    virtual std::u16string Name() { return Forward<&AcadLinetype::Name>(); }
    virtual std::u16string Description() { return Forward<&AcadLinetype::Description>(); }
};

class AcadLinetypes : public AcadCollection<AcadLinetype> {
  public:
    // Loads the named line type ("*" for all) from a .lin file.
    virtual void Load(const std::u16string& name, const std::u16string& fileName) {
        Forward<&AcadLinetypes::Load>(name, fileName);
    }
};

class AcadDocument : public Dispatch {
  public:
    virtual std::u16string Name() { return Forward<&AcadDocument::Name>(); }
    virtual std::shared_ptr<AcadBlock> ModelSpace() { return Forward<&AcadDocument::ModelSpace>(); }
    virtual std::shared_ptr<AcadBlock> PaperSpace() { return Forward<&AcadDocument::PaperSpace>(); }
    virtual SpaceCode ActiveSpace() { return Forward<&AcadDocument::ActiveSpace>(); }
    virtual void put_ActiveSpace(SpaceCode space) {
        Forward<&AcadDocument::put_ActiveSpace>(space);
    }
    virtual std::shared_ptr<AcadLayers> Layers() { return Forward<&AcadDocument::Layers>(); }
    virtual std::shared_ptr<AcadLayer> ActiveLayer() {
        return Forward<&AcadDocument::ActiveLayer>();
    }
    virtual void put_ActiveLayer(const std::shared_ptr<AcadLayer>& layer) {
        Forward<&AcadDocument::put_ActiveLayer>(layer);
    }
    virtual std::shared_ptr<AcadLayouts> Layouts() { return Forward<&AcadDocument::Layouts>(); }
    virtual std::shared_ptr<AcadLayout> ActiveLayout() {
        return Forward<&AcadDocument::ActiveLayout>();
    }
    virtual std::shared_ptr<AcadPlot> Plot() { return Forward<&AcadDocument::Plot>(); }
    virtual std::shared_ptr<AcadSelectionSets> SelectionSets() {
        return Forward<&AcadDocument::SelectionSets>();
    }
    virtual std::shared_ptr<AcadUtility> Utility() { return Forward<&AcadDocument::Utility>(); }
    virtual std::shared_ptr<AcadTextStyles> TextStyles() {
        return Forward<&AcadDocument::TextStyles>();
    }
    virtual std::shared_ptr<AcadLinetypes> Linetypes() {
        return Forward<&AcadDocument::Linetypes>();
    }
    virtual void SendCommand(const std::u16string& command) {
        Forward<&AcadDocument::SendCommand>(command);
    }
    virtual void SetVariable(const std::u16string& name, const Variant& value) {
        Forward<&AcadDocument::SetVariable>(name, value);
    }
    virtual Variant GetVariable(const std::u16string& name) {
        return Forward<&AcadDocument::GetVariable>(name);
    }
    virtual void LoadShapeFile(const std::u16string& fullPath) {
        Forward<&AcadDocument::LoadShapeFile>(fullPath);
    }
    virtual void Regen(std::int32_t which) { Forward<&AcadDocument::Regen>(which); }
    virtual std::shared_ptr<AcadBlocks> Blocks() { return Forward<&AcadDocument::Blocks>(); }
    // Saves over the file the drawing was opened from.
    virtual void Save() { Forward<&AcadDocument::Save>(); }
    virtual void SaveAs(const std::u16string& fullName) {
        Forward<&AcadDocument::SaveAs>(fullName);
    }
    // Both arguments are optional (Empty): saved first when saveChanges is true, to fileName
    // when given.
    virtual void Close(const Variant& saveChanges, const Variant& fileName) {
        Forward<&AcadDocument::Close>(saveChanges, fileName);
    }
};

class AcadDocuments : public AcadCollection<AcadDocument> {
  public:
    // Opens a drawing file as a new document, the active one.
    virtual std::shared_ptr<AcadDocument> Open(const std::u16string& fullName) {
        return Forward<&AcadDocuments::Open>(fullName);
    }
};

class AcadPreferencesOutput : public Dispatch {};

class AcadPreferencesFiles : public Dispatch {
  public:
    // The default property: the support file search path, folders separated by ';'.
    virtual std::u16string SupportPath() { return Forward<&AcadPreferencesFiles::SupportPath>(); }
};

class AcadPreferences : public Dispatch {
  public:
    virtual std::shared_ptr<AcadPreferencesOutput> Output() {
        return Forward<&AcadPreferences::Output>();
    }
    virtual std::shared_ptr<AcadPreferencesFiles> Files() {
        return Forward<&AcadPreferences::Files>();
    }
};

class AcadApplication : public Dispatch {
  public:
    virtual std::shared_ptr<AcadDocument> ActiveDocument() {
        return Forward<&AcadApplication::ActiveDocument>();
    }
    virtual std::shared_ptr<AcadDocuments> Documents() {
        return Forward<&AcadApplication::Documents>();
    }
    virtual std::shared_ptr<AcadPreferences> Preferences() {
        return Forward<&AcadApplication::Preferences>();
    }
    virtual bool Visible() { return Forward<&AcadApplication::Visible>(); }
    virtual void put_Visible(bool visible) { Forward<&AcadApplication::put_Visible>(visible); }
    virtual std::int64_t HWND() { return Forward<&AcadApplication::HWND>(); }
};

// Finds a running host by ProgID, as the system's lookup of an active automation object does.
// Raises HostLookupError when nothing answers under that ProgID.
class HostLocator {
  public:
    virtual ~HostLocator() = default;
    virtual std::shared_ptr<AcadApplication> GetActiveObject(const std::u16string& progId) = 0;
};

}  // namespace navisaz
