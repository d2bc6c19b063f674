// The drawing's tables: text styles, layers and line types.

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/file_path.h"
#include "sim/lin_file.h"
#include "sim/sim_object_base.h"

namespace navisaz::sim {

namespace {

// How each table of the drawing is kept: where its records are, how a name finds one, what the
// host's messages call a record, which names Add takes and what a new record starts as.
struct TextStyleTable {
    using Record = TextStyleData;
    // Records points at the drawing's vector of records, and Find at the drawing's lookup by name.
    static constexpr auto Records = &Drawing::textStyles;
    static constexpr Record* (Drawing::*Find)(const std::u16string&) = &Drawing::FindTextStyle;
    static constexpr const char* Kind = "Text style";
    static bool TakesName(const std::u16string& name) { return !name.empty(); }
    // A new text style starts with the font file "txt", and its other fields take their defaults.
    static Record Fresh(const std::u16string& name) { return {.name = name, .fontFile = u"txt"}; }
};

struct LayerTable {
    using Record = LayerData;
    static constexpr auto Records = &Drawing::layers;
    static constexpr Record* (Drawing::*Find)(const std::u16string&) = &Drawing::FindLayer;
    static constexpr const char* Kind = "Layer";
    static bool TakesName(const std::u16string& name) {
        // A layer name must be non-empty and hold none of these characters. "Walls" is taken and
        // "A/B" is refused.
        return !name.empty() && name.find_first_of(u"<>/\\\":;?*|,=`") == std::u16string::npos;
    }
    static Record Fresh(const std::u16string& name) { return {.name = name}; }
};

struct LinetypeTable {
    using Record = LinetypeData;
    // Only Records is given, which is all that Count and Item need. AddEntry would also need Find,
    // TakesName and Fresh, and SimLinetypes never calls it.
    static constexpr auto Records = &Drawing::linetypes;
};

// An entry of a table, found again by its name at every call so that it follows the drawing: an
// entry deleted since is the host's error.
template <typename Interface, typename Table>
class SimTableEntry : public Interface, protected SimObject {
  public:
    using Record = typename Table::Record;
    SimTableEntry(std::shared_ptr<SimApplication> host, std::shared_ptr<Drawing> drawing,
                  const Record& record)
        : SimObject(std::move(host), std::move(drawing)), name_(record.name) {}
    std::u16string Name() override { return Entry().name; }

  protected:
    Record& Entry() const {
        // The record is found by name on every call, through the table's Find. A missing record
        // gives "<Kind> <name> was deleted".
        Record* record = (Data().*Table::Find)(name_);
        if (record == nullptr)
            throw HostError(std::string(Table::Kind) + " " + Narrow(name_) + " was deleted");
        return *record;
    }

  private:
    std::u16string name_;
};

// A table's collection: its entries by name (any case) or position, and AddEntry, which hands
// back the entry of that name, new or existing.
template <typename Interface, typename Entry, typename Table>
class SimTable : public Interface, protected SimObject {
  public:
    using Record = typename Table::Record;
    using EntryPtr = decltype(std::declval<Interface&>().Item(std::declval<const Variant&>()));
    using SimObject::SimObject;

    std::int32_t Count() override { return static_cast<std::int32_t>(Records().size()); }
    EntryPtr Item(const Variant& index) override { return Wrap(ItemRecord(Records(), index)); }

  protected:
    // A reference to the live vector is returned through the table's pointer to member.
    std::vector<Record>& Records() const { return Data().*Table::Records; }
    EntryPtr Wrap(const Record& record) const {
        return std::make_shared<Entry>(host_, drawing_, record);
    }
    EntryPtr AddEntry(const std::u16string& name) {
        Drawing& drawing = Data();
        // A name the table refuses fails before any lookup.
        if (!Table::TakesName(name))
            InvalidArgument("Name");
        // A name the table's Find already knows gives back the existing record, with no new record
        // added.
        if (const Record* existing = (drawing.*Table::Find)(name))
            return Wrap(*existing);
        (drawing.*Table::Records).push_back(Table::Fresh(name));
        // The wrapper is built from the record just appended.
        return Wrap((drawing.*Table::Records).back());
    }
};

class SimTextStyle : public SimTableEntry<AcadTextStyle, TextStyleTable> {
  public:
    using SimTableEntry::SimTableEntry;
    std::u16string fontFile() override { return Entry().fontFile; }
    void put_fontFile(const std::u16string& file) override {
        TextStyleData& style = Entry();
        // Setting a font file clears the typeface, and SetFont below clears the font file. After
        // either setter, only that setter's font field is filled.
        style.fontFile = file;
        style.typeface.clear();
    }
    std::int32_t TextGenerationFlag() override { return Entry().generationFlag; }
    void put_TextGenerationFlag(std::int32_t flag) override {
        // Only 0, 2, 4 and 6 are accepted.
        if (flag != 0 && flag != 2 && flag != 4 && flag != 6)
            InvalidArgument("TextGenerationFlag");
        Entry().generationFlag = flag;
    }
    void SetFont(const std::u16string& typeface, bool bold, bool italic, std::int32_t charset,
                 std::int32_t pitchAndFamily) override {
        TextStyleData& style = Entry();
        // An empty typeface is rejected before anything changes.
        if (typeface.empty())
            InvalidArgument("Typeface");
        style.typeface = typeface;
        style.fontFile.clear();
        style.bold = bold;
        style.italic = italic;
        style.charset = charset;
        style.pitchAndFamily = pitchAndFamily;
    }
    std::u16string Typeface() override { return Entry().typeface; }
};

class SimTextStyles : public SimTable<AcadTextStyles, SimTextStyle, TextStyleTable> {
  public:
    using SimTable::SimTable;
    std::shared_ptr<AcadTextStyle> Add(const std::u16string& name) override {
        return AddEntry(name);
    }
};

bool IsLineweightCode(std::int32_t code) {
    static constexpr std::int32_t Codes[] = {-3, -2,  0,   5,   9,   13,  15,  18, 20,
                                             25, 30,  35,  40,  50,  53,  60,  70, 80,
                                             90, 100, 106, 120, 140, 158, 200, 211};
    // A lineweight is accepted only when it is one of the listed codes.
    return std::find(std::begin(Codes), std::end(Codes), code) != std::end(Codes);
}

class SimLayer : public SimTableEntry<AcadLayer, LayerTable> {
  public:
    using SimTableEntry::SimTableEntry;
    std::int32_t color() override { return Entry().color; }
    void put_color(std::int32_t color) override {
        // A layer's colour must lie from 1 to 255, so 0 and 256 are refused.
        if (color < 1 || color > 255)
            InvalidArgument("color: a layer takes 1 to 255");
        Entry().color = color;
    }
    std::int32_t Lineweight() override { return Entry().lineweight; }
    void put_Lineweight(std::int32_t lineweight) override {
        if (!IsLineweightCode(lineweight))
            InvalidArgument("Lineweight");
        Entry().lineweight = lineweight;
    }
};

class SimLayers : public SimTable<AcadLayers, SimLayer, LayerTable> {
  public:
    using SimTable::SimTable;
    std::shared_ptr<AcadLayer> Add(const std::u16string& name) override { return AddEntry(name); }
};

// A line type as it was when it was asked for: a copy, not a view on the drawing.
class SimLinetype : public AcadLinetype {
  public:
    // The host and the drawing are not used. The record is copied when the entry is made, so later
    // changes in the drawing are not seen.
    SimLinetype(std::shared_ptr<SimApplication>, std::shared_ptr<Drawing>, LinetypeData data)
        : data_(std::move(data)) {}
    std::u16string Name() override { return data_.name; }
    std::u16string Description() override { return data_.description; }

  private:
    LinetypeData data_;
};

class SimLinetypes : public SimTable<AcadLinetypes, SimLinetype, LinetypeTable> {
  public:
    using SimTable::SimTable;
    void Load(const std::u16string& name, const std::u16string& fileName) override {
        Drawing& drawing = Data();
        // FindSupportFile resolves the file name; when it finds nothing, loading fails.
        const auto path = host_->FindSupportFile(fileName);
        if (!path)
            throw HostError("Error loading file: " + Narrow(fileName));
        // The whole file is read as bytes and parsed, with the file name passed on to the parser.
        std::ifstream file(PathFromUtf8(Narrow(*path)), std::ios::binary);
        std::stringstream contents;
        contents << file.rdbuf();
        const std::vector<LinetypeData> loaded = ParseLinFile(contents.str(), Narrow(fileName));
        bool any = false;
        for (const LinetypeData& linetype : loaded) {
            // The name "*" loads every line type in the file; any other name loads only line types
            // that SameName matches with it.
            if (name != u"*" && !SameName(linetype.name, name))
                continue;
            any = true;
            // A line type already in the drawing is skipped when loading "*", but is an error when
            // it was asked for by name.
            if (drawing.FindLinetype(linetype.name) != nullptr) {
                if (name == u"*")
                    continue;  // all: the loaded ones stay as they are
                throw HostError("Duplicate record name: " + Narrow(linetype.name));
            }
            drawing.linetypes.push_back(linetype);
        }
        // The error comes only when nothing in the file matched. With "*", line types that were
        // skipped still count as matches.
        if (!any)
            throw HostError("Linetype " + Narrow(name) + " not found in " + Narrow(fileName));
    }
};

}  // namespace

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
