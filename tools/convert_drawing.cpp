#include "tools/convert_drawing.h"

#include <algorithm>
#include <functional>
#include <numbers>

#include "commands/conversions.h"
#include "contract/names.h"
#include "dxf/dxf_source.h"
#include "dxf/entity_formats.h"
#include "dxf/tag_values.h"
#include "engine/typed_text.h"
#include "sim/sim_application.h"
#include "sim/sim_objects.h"
#include "tools/convert_bytes.h"
#include "tools/convert_text.h"

namespace navisaz {

namespace {

using sim::EntityData;
using sim::EntityKind;
using sim::EntityRef;

constexpr int BackwardBit = 2;  // of a text's generation flags

// The tags of an attribute or attribute definition that a conversion reads and changes.
struct AttributeTags {
    std::optional<std::size_t> contents, style, flags, x, y, z, alignedX, alignedY, alignedZ,
        height, rotation;
    std::string handle;
    bool multiLine = false;  // an attribute holding a multi-line text of its own
};

class DrawingConverter {
  public:
    DrawingConverter(const std::shared_ptr<sim::Drawing>& drawing, const ConversionOptions& options,
                     std::shared_ptr<const dxf::FileSource> source)
        : drawing_(drawing),
          options_(options),
          source_(std::move(source)),
          fonts_(*drawing, options.namedStyles),
          bytes_(source_->encoding, options.codePage),
          conversion_(options, NaskhPage()) {}

    DrawingConversion Run() {
        ConvertAll(drawing_->modelSpace);
        ConvertAll(drawing_->paperSpace);
        for (sim::BlockDefinition& block : drawing_->blocks)
            ConvertAll(block.entities);
        for (const auto* items : {&source_->Entities(), &source_->BlockEntities()}) {
            for (const dxf::EntitySource& item : *items) {
                if (!item.entity)
                    ConvertAttribute(item.begin, item.end);
            }
        }
        if (result_.Changed()) {
            // The converted texts' style, as the commands set it up, through the host's objects.
            const auto host = std::make_shared<sim::SimApplication>();
            const auto styles = sim::MakeDocumentObject(host, drawing_)->TextStyles();
            if (options_.target == ConversionTarget::Windows)
                PrepareWindowsFontStyle(*styles, options_.windowsFont);
            else
                PrepareNaskhStyle(*styles);
        }
        return std::move(result_);
    }

  private:
    // Whether the text converts (decode set for its glyph font); a skipped text is reported.
    bool Judge(const std::string& kind, const std::string& handle, const std::u16string& styleName,
               std::u16string_view text, GlyphDecoder& decode) {
        const TextVerdict verdict = JudgeText(options_, fonts_.Of(styleName), text);
        if (verdict.kind == TextVerdict::Kind::Skip)
            Skip(kind, handle, styleName, verdict.reason);
        decode = verdict.decode;
        return verdict.kind == TextVerdict::Kind::Convert;
    }

    void Skip(const std::string& kind, const std::string& handle, const std::u16string& style,
              const std::string& reason) {
        result_.skipped.push_back({kind, handle, Narrow(style), reason});
    }

    // The glyph codes in the drawing's Naskh texts are widened with the code page the file's
    // texts are written in (Windows-1256 for UTF-8 files, unless the user says 1252).
    CodePage NaskhPage() const {
        const bool western = options_.codePage ? *options_.codePage == 1252
                                               : !source_->encoding.utf8() &&
                                                     source_->encoding.iconvName() == "CP1252";
        return western ? CodePage::Windows1252 : CodePage::Windows1256;
    }

    double WidthFactor(const std::u16string& styleName) const {
        const sim::TextStyleData* style = drawing_->FindTextStyle(styleName);
        return style ? style->widthFactor : 1.0;
    }

    bool StyleDrawsBackward(const std::u16string& styleName) const {
        const sim::TextStyleData* style = drawing_->FindTextStyle(styleName);
        return style && (style->generationFlag & BackwardBit) != 0;
    }

    // The string value of a text as the file holds it (a multi-line text's chunks joined).
    std::string RawContents(const EntityData& e) const {
        const auto* origin = dynamic_cast<const dxf::EntitySource*>(e.preserved.get());
        if (origin == nullptr || origin->origin != source_.get())
            return source_->encoding.Encode(e.text);
        std::string raw;
        for (std::size_t k = origin->begin + 1; k < origin->end; ++k) {
            const dxf::Tag tag = source_->file[k];
            if (tag.code == 1001)
                break;
            if (e.kind == EntityKind::MText && tag.code == 3)
                raw += tag.value;
            if (tag.code == 1) {
                raw += tag.value;
                break;
            }
        }
        return raw;
    }

    std::u16string GlyphText(const EntityData& e) const {
        return bytes_.GlyphText(RawContents(e), e.text);
    }

    // The texts of a space or a block.
    void ConvertAll(std::vector<EntityRef>& container) {
        const std::vector<EntityRef> entities = container;
        for (const EntityRef& entity : entities) {
            EntityData& e = *entity;
            if (e.kind != EntityKind::Text && e.kind != EntityKind::MText)
                continue;
            const std::string kind = e.kind == EntityKind::Text ? "TEXT" : "MTEXT";
            GlyphDecoder decode = nullptr;
            if (!Judge(kind, Narrow(e.handle), e.style, e.text, decode))
                continue;
            if (e.kind == EntityKind::Text)
                ConvertText(e, decode);
            else if (options_.keepMText)
                ConvertMTextWhole(e, decode);
            else
                SplitMText(entity, container, decode);
            ++result_.converted[kind];
        }
        // The multi-line texts split, out of their space at once (one by one costs a pass over
        // the space for each).
        std::erase_if(container, [](const EntityRef& e) { return e->erased; });
    }

    // What a converted text is made of: for --to windows the glyph text behind it.
    std::u16string Source(const EntityData& e) const {
        return conversion_.ToWindows() ? GlyphText(e) : e.text;
    }

    void ConvertText(EntityData& e, GlyphDecoder decode) {
        Point3 low, high;
        sim::TextExtents(e, WidthFactor(e.style), low, high);
        const int direction = conversion_.Shift(e.backward || StyleDrawsBackward(e.style));
        e.text = conversion_.Text(decode, Source(e));
        e.style = conversion_.Style();
        // The Naskh style draws backwards, and a text takes that from its new style.
        e.backward = conversion_.Backward();
        if (direction == 0)
            return;
        const mcoor2d point = NaskhShiftedPoint(low, high, e.insertion, e.rotation, direction);
        e.insertion = {point.x, point.y, 0};
    }

    void ConvertMTextWhole(EntityData& e, GlyphDecoder decode) {
        e.text = conversion_.WholeMText(decode, GlyphText(e));
        e.style = conversion_.Style();
    }

    // Each paragraph as a single-line text where the command puts it, in the multi-line text's
    // space or block, on its layer and with its colour; then the multi-line text goes.
    void SplitMText(const EntityRef& mtext, std::vector<EntityRef>& container,
                    GlyphDecoder decode) {
        const EntityData& m = *mtext;
        for (const mText& record :
             ParagraphTexts(Source(m), m.insertion, m.height, m.rotation,
                            conversion_.Paragraphs(decode), conversion_.Style())) {
            if (!MakesText(record))
                continue;
            auto text = std::make_shared<EntityData>();
            text->kind = EntityKind::Text;
            text->handle = drawing_->NewHandle();
            text->layer = m.layer;
            text->color = m.color;
            text->linetype = m.linetype;
            text->linetypeScale = m.linetypeScale;
            text->lineweight = m.lineweight;
            text->text = record.TextString;
            text->insertion = {static_cast<double>(record.X), static_cast<double>(record.Y), 0};
            text->height = static_cast<double>(record.Height);
            text->rotation = static_cast<double>(record.Rotation);
            text->style = conversion_.Style();
            text->backward = conversion_.Backward();
            container.push_back(text);
        }
        mtext->erased = true;  // leaves its space or block once all are converted
    }

    AttributeTags ReadAttribute(std::size_t begin, std::size_t end) const {
        AttributeTags a;
        const dxf::TagFile& file = source_->file;
        const std::pair<int, std::optional<std::size_t> AttributeTags::*> Places[] = {
            {1, &AttributeTags::contents},  {7, &AttributeTags::style},
            {71, &AttributeTags::flags},    {10, &AttributeTags::x},
            {20, &AttributeTags::y},        {30, &AttributeTags::z},
            {11, &AttributeTags::alignedX}, {21, &AttributeTags::alignedY},
            {31, &AttributeTags::alignedZ}, {40, &AttributeTags::height},
            {50, &AttributeTags::rotation}};
        for (std::size_t k = begin + 1; k < end; ++k) {
            const dxf::Tag tag = file[k];
            if (tag.code == 1001)
                break;
            if (tag.code == 101) {
                a.multiLine = true;
                break;
            }
            if (tag.code == 5 && a.handle.empty())
                a.handle = dxf::TrimBlanks(tag.value);
            for (const auto& [code, place] : Places) {
                if (tag.code == code && !(a.*place))
                    a.*place = k;
            }
        }
        return a;
    }

    double NumberAt(std::optional<std::size_t> at, double otherwise = 0) const {
        return at ? dxf::Number(source_->file[*at]) : otherwise;
    }

    void Patch(std::size_t at, std::string value) { result_.patches[at].value = std::move(value); }

    // Attributes and attribute definitions: the host does not model them, so their own tags are
    // changed in place.
    void ConvertAttribute(std::size_t begin, std::size_t end) {
        const dxf::TagFile& file = source_->file;
        const std::string kind(dxf::TrimBlanks(file[begin].value));
        if (kind != "ATTRIB" && kind != "ATTDEF")
            return;
        const AttributeTags a = ReadAttribute(begin, end);
        if (!a.contents)
            return;
        const dxf::TextEncoding& encoding = source_->encoding;
        const std::u16string style =
            a.style ? encoding.Decode(dxf::TrimBlanks(file[*a.style].value)) : u"Standard";
        const std::string_view raw = file[*a.contents].value;
        const std::u16string text = encoding.Decode(raw);
        GlyphDecoder decode = nullptr;
        if (!Judge(kind, a.handle, style, text, decode))
            return;
        if (a.multiLine) {
            Skip(kind, a.handle, style, MultiLineAttributeReason);
            return;
        }
        const bool toWindows = conversion_.ToWindows();
        const int flags = a.flags ? dxf::Integer(file[*a.flags]) : 0;
        std::vector<std::pair<int, std::string>>& added = result_.patches[*a.contents].added;
        // An attribute drawn backwards moves as a text does, on to Naskh and back from it.
        const int direction =
            conversion_.Shift((flags & BackwardBit) != 0 || StyleDrawsBackward(style));
        Patch(*a.contents, encoding.Encode(conversion_.Text(
                               decode, toWindows ? bytes_.GlyphText(raw, text) : text)));
        if (direction != 0) {
            EntityData probe;
            probe.kind = EntityKind::Text;
            probe.text = text;
            const bool aligned = a.alignedX && a.alignedY;
            probe.insertion = aligned ? Point3{NumberAt(a.alignedX), NumberAt(a.alignedY), 0}
                                      : Point3{NumberAt(a.x), NumberAt(a.y), 0};
            probe.height = NumberAt(a.height, 1.0);
            probe.rotation = NumberAt(a.rotation) * std::numbers::pi / 180.0;
            probe.backward = (flags & BackwardBit) != 0;
            Point3 low, high;
            sim::TextExtents(probe, WidthFactor(style), low, high);
            const mcoor2d point =
                NaskhShiftedPoint(low, high, probe.insertion, probe.rotation, direction);
            const double dx = point.x - probe.insertion.x;
            const double dy = point.y - probe.insertion.y;
            const auto move = [&](std::optional<std::size_t> at, double by) {
                if (at)
                    Patch(*at, dxf::Real(NumberAt(at) + by));
            };
            move(a.x, dx);
            move(a.y, dy);
            move(a.alignedX, dx);
            move(a.alignedY, dy);
            for (const auto z : {a.z, a.alignedZ}) {
                if (z)
                    Patch(*z, "0.0");
            }
        }
        const std::string newStyle = encoding.Encode(conversion_.Style());
        if (a.style)
            Patch(*a.style, newStyle);
        else
            added.emplace_back(7, newStyle);
        const int newFlags = toWindows ? flags & ~BackwardBit : flags | BackwardBit;
        if (a.flags)
            Patch(*a.flags, std::to_string(newFlags));
        else if (newFlags != 0)
            added.emplace_back(71, std::to_string(newFlags));
        ++result_.converted[kind];
    }

    std::shared_ptr<sim::Drawing> drawing_;
    const ConversionOptions& options_;
    std::shared_ptr<const dxf::FileSource> source_;
    StyleFonts fonts_;
    GlyphBytes bytes_;
    TextConversion conversion_;
    DrawingConversion result_;
};

}  // namespace

DrawingConversion ConvertDrawing(const std::shared_ptr<sim::Drawing>& drawing,
                                 const ConversionOptions& options) {
    auto source = sim::PreservedAs<dxf::FileSource>(drawing->preserved);
    if (!source)
        throw dxf::DxfError(0, "the drawing was not read from a DXF file");
    return DrawingConverter(drawing, options, std::move(source)).Run();
}

}  // namespace navisaz
