// The drawing's tables: text styles, layers and line types.

#include <algorithm>
#include <fstream>
#include <sstream>

#include "cad/sim/lin_file.h"
#include "cad/sim/sim_object_base.h"

namespace navisaz::sim {

namespace {

// Holds only the style's name. Each accessor looks the record up again through Style(), so every
// wrapper of one name sees the same data, and a wrapper whose record is gone raises HostError on
// its next use.
class SimTextStyle : public AcadTextStyle, SimObject {
  public:
    SimTextStyle(std::shared_ptr<SimApplication> host, std::shared_ptr<Drawing> drawing,
                 std::u16string name)
        : SimObject(std::move(host), std::move(drawing)), name_(std::move(name)) {}
    std::u16string Name() override { return Style().name; }
    std::u16string fontFile() override { return Style().fontFile; }
    // A style uses either a font file or a typeface: setting the file clears the typeface, and
    // SetFont below clears the file.
    void put_fontFile(const std::u16string& file) override {
        TextStyleData& style = Style();
        style.fontFile = file;
        style.typeface.clear();
    }
    std::int32_t TextGenerationFlag() override { return Style().generationFlag; }
    void put_TextGenerationFlag(std::int32_t flag) override {
        // Only 0, 2, 4 and 6 are accepted, that is any mix of the 2 and 4 bits; any other value
        // goes to InvalidArgument before the record is written.
        if (flag != 0 && flag != 2 && flag != 4 && flag != 6)
            InvalidArgument("TextGenerationFlag");
        Style().generationFlag = flag;
    }
    void SetFont(const std::u16string& typeface, bool bold, bool italic, std::int32_t charset,
                 std::int32_t pitchAndFamily) override {
        TextStyleData& style = Style();
        // An empty typeface is sent to InvalidArgument ahead of every write below.
        if (typeface.empty())
            InvalidArgument("Typeface");
        style.typeface = typeface;
        style.fontFile.clear();
        style.bold = bold;
        style.italic = italic;
        style.charset = charset;
        style.pitchAndFamily = pitchAndFamily;
    }
    std::u16string Typeface() override { return Style().typeface; }
    // Late-bound access by member name. A PropertyPut with at least one argument sets fontFile or
    // TextGenerationFlag from args[0]; any other call reads the value. Name is read for every
    // kind, and members not named here go to Dispatch::Invoke.
    Variant Invoke(std::u16string_view member, CallKind kind,
                   const std::vector<Variant>& args) override {
        if (SameName(member, u"Name"))
            return Name();
        if (SameName(member, u"fontFile")) {
            if (kind == CallKind::PropertyPut && !args.empty()) {
                put_fontFile(args[0].ToString());
                return {};
            }
            return fontFile();
        }
        if (SameName(member, u"TextGenerationFlag")) {
            if (kind == CallKind::PropertyPut && !args.empty()) {
                put_TextGenerationFlag(args[0].ToInt32());
                return {};
            }
            return TextGenerationFlag();
        }
        return Dispatch::Invoke(member, kind, args);
    }

  private:
    // Looks the style up by name on every call; a deleted style raises HostError naming it, e.g.
    // "Text style Notes was deleted".
    TextStyleData& Style() const {
        TextStyleData* style = Data().FindTextStyle(name_);
        if (style == nullptr)
            throw HostError("Text style " + Narrow(name_) + " was deleted");
        return *style;
    }
    std::u16string name_;
};

// Wraps the drawing's textStyles list; each Item or Add builds a fresh SimTextStyle sharing this
// object's host and drawing.
class SimTextStyles : public AcadTextStyles, SimObject {
  public:
    using SimObject::SimObject;
    std::int32_t Count() override { return static_cast<std::int32_t>(Data().textStyles.size()); }
    std::shared_ptr<AcadTextStyle> Item(const Variant& index) override {
        // ItemRecord picks the record for the index. Only its name is kept, so the wrapper finds
        // the record again on each use.
        return Wrap(ItemRecord(Data().textStyles, index).name);
    }
    std::shared_ptr<AcadTextStyle> Add(const std::u16string& name) override {
        Drawing& drawing = Data();
        if (name.empty())
            InvalidArgument("Name");
        // A name that FindTextStyle already finds adds nothing; the wrapper then takes the stored
        // record's own name rather than the argument.
        if (const TextStyleData* existing = drawing.FindTextStyle(name)) {
            return Wrap(existing->name);
        }
        // New styles start with the font file txt; the other fields take TextStyleData's defaults.
        drawing.textStyles.push_back({.name = name, .fontFile = u"txt"});
        return Wrap(name);
    }

  private:
    std::shared_ptr<AcadTextStyle> Wrap(const std::u16string& name) const {
        return std::make_shared<SimTextStyle>(host_, drawing_, name);
    }
};

// Linear search of a fixed list of accepted lineweight codes; a value outside the list, such as 7,
// gives false.
bool IsLineweightCode(std::int32_t code) {
    static constexpr std::int32_t Codes[] = {-3, -2,  0,   5,   9,   13,  15,  18, 20,
                                             25, 30,  35,  40,  50,  53,  60,  70, 80,
                                             90, 100, 106, 120, 140, 158, 200, 211};
    return std::find(std::begin(Codes), std::end(Codes), code) != std::end(Codes);
}

// Uses the same lookup-by-name pattern as SimTextStyle: only the name is held, and Layer() finds
// the record on each call.
class SimLayer : public AcadLayer, SimObject {
  public:
    SimLayer(std::shared_ptr<SimApplication> host, std::shared_ptr<Drawing> drawing,
             std::u16string name)
        : SimObject(std::move(host), std::move(drawing)), name_(std::move(name)) {}
    std::u16string Name() override { return Layer().name; }
    std::int32_t color() override { return Layer().color; }
    void put_color(std::int32_t color) override {
        // Only 1 to 255 are accepted; 0 and 256 both go to InvalidArgument.
        if (color < 1 || color > 255)
            InvalidArgument("color: a layer takes 1 to 255");
        Layer().color = color;
    }
    std::int32_t Lineweight() override { return Layer().lineweight; }
    void put_Lineweight(std::int32_t lineweight) override {
        // The value must be in IsLineweightCode's list, e.g. 25 passes and 26 does not.
        if (!IsLineweightCode(lineweight))
            InvalidArgument("Lineweight");
        Layer().lineweight = lineweight;
    }
    // Only Name and color are dispatched here, with color settable by a PropertyPut that has an
    // argument; Lineweight and every other member go to Dispatch::Invoke.
    Variant Invoke(std::u16string_view member, CallKind kind,
                   const std::vector<Variant>& args) override {
        if (SameName(member, u"Name"))
            return Name();
        if (SameName(member, u"color")) {
            if (kind == CallKind::PropertyPut && !args.empty()) {
                put_color(args[0].ToInt32());
                return {};
            }
            return color();
        }
        return Dispatch::Invoke(member, kind, args);
    }

  private:
    LayerData& Layer() const {
        LayerData* layer = Data().FindLayer(name_);
        if (layer == nullptr)
            throw HostError("Layer " + Narrow(name_) + " was deleted");
        return *layer;
    }
    std::u16string name_;
};

class SimLayers : public AcadLayers, SimObject {
  public:
    using SimObject::SimObject;
    std::int32_t Count() override { return static_cast<std::int32_t>(Data().layers.size()); }
    std::shared_ptr<AcadLayer> Item(const Variant& index) override {
        return Wrap(ItemRecord(Data().layers, index).name);
    }
    std::shared_ptr<AcadLayer> Add(const std::u16string& name) override {
        Drawing& drawing = Data();
        // Rejects an empty name or one holding any of the listed characters, so "A/B" or "x,y" is
        // refused.
        if (name.empty() || name.find_first_of(u"<>/\\\":;?*|,=`") != std::u16string::npos) {
            InvalidArgument("Name");
        }
        // An existing layer is returned instead of adding a second record with the same name.
        if (const LayerData* existing = drawing.FindLayer(name))
            return Wrap(existing->name);
        // A new layer carries only its name; color and lineweight take LayerData's defaults.
        drawing.layers.push_back({.name = name});
        return Wrap(name);
    }

  private:
    std::shared_ptr<AcadLayer> Wrap(const std::u16string& name) const {
        return std::make_shared<SimLayer>(host_, drawing_, name);
    }
};

// Unlike the style and layer wrappers, holds its own copy of the record taken when Item ran, so it
// neither sees later changes nor fails once the record is gone.
class SimLinetype : public AcadLinetype {
  public:
    explicit SimLinetype(LinetypeData data) : data_(std::move(data)) {}
    std::u16string Name() override { return data_.name; }
    std::u16string Description() override { return data_.description; }

  private:
    LinetypeData data_;
};

class SimLinetypes : public AcadLinetypes, SimObject {
  public:
    using SimObject::SimObject;
    std::int32_t Count() override { return static_cast<std::int32_t>(Data().linetypes.size()); }
    std::shared_ptr<AcadLinetype> Item(const Variant& index) override {
        return std::make_shared<SimLinetype>(ItemRecord(Data().linetypes, index));
    }
    // Reads the file the host finds as a whole, parses it with ParseLinFile and appends the
    // linetypes that match; the name "*" takes every linetype in the file.
    void Load(const std::u16string& name, const std::u16string& fileName) override {
        Drawing& drawing = Data();
        const auto path = host_->FindSupportFile(fileName);
        if (!path)
            throw HostError("Error loading file: " + Narrow(fileName));
        std::ifstream file(Narrow(*path), std::ios::binary);
        std::stringstream contents;
        contents << file.rdbuf();
        const std::vector<LinetypeData> loaded = ParseLinFile(contents.str(), Narrow(fileName));
        bool any = false;
        for (const LinetypeData& linetype : loaded) {
            if (name != u"*" && !SameName(linetype.name, name))
                continue;
            // Set before the duplicate check, so a "*" load of a file whose linetypes are all
            // present already succeeds and adds nothing.
            any = true;
            if (drawing.FindLinetype(linetype.name) != nullptr) {
                if (name == u"*")
                    continue;  // all: the loaded ones stay as they are
                // A single named linetype that is already in the drawing raises HostError instead.
                throw HostError("Duplicate record name: " + Narrow(linetype.name));
            }
            drawing.linetypes.push_back(linetype);
        }
        // No linetype in the file matched, e.g. when asking for DASHX from a file that does not
        // define it.
        if (!any)
            throw HostError("Linetype " + Narrow(name) + " not found in " + Narrow(fileName));
    }
};

}  // namespace

// These factories give the only outside access to this file's classes, each behind its interface
// and sharing the given host and drawing.
std::shared_ptr<AcadTextStyles> MakeTextStylesObject(std::shared_ptr<SimApplication> host,
                                                     std::shared_ptr<Drawing> drawing) {
    return std::make_shared<SimTextStyles>(std::move(host), std::move(drawing));
}

std::shared_ptr<AcadLayers> MakeLayersObject(std::shared_ptr<SimApplication> host,
                                             std::shared_ptr<Drawing> drawing) {
    return std::make_shared<SimLayers>(std::move(host), std::move(drawing));
}

std::shared_ptr<AcadLinetypes> MakeLinetypesObject(std::shared_ptr<SimApplication> host,
                                                   std::shared_ptr<Drawing> drawing) {
    return std::make_shared<SimLinetypes>(std::move(host), std::move(drawing));
}

}  // namespace navisaz::sim
