#include "tools/convert_drawing.h"

#include <algorithm>
#include <functional>

#include "commands/conversions.h"
#include "contract/names.h"
#include "dxf/dxf_source.h"
#include "dxf/file_attributes.h"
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
        if (dxf::DxfAttributes* attributes = dxf::AttributesOf(*drawing_)) {
            for (const std::size_t attribute : attributes->All())
                ConvertAttribute(*attributes, attribute);
            result_.patches = attributes->Patches();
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

    // Both ways a text moves by the share of the diagonal of its box in the Windows font, before
    // it turns Naskh and after it turns back, so that it comes home.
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
        if (conversion_.ToWindows())
            sim::TextExtents(e, WidthFactor(e.style), low, high);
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

    // Attributes and attribute definitions: the host does not model them, so their own tags
    // are changed, as the host's clients change them.
    void ConvertAttribute(dxf::DxfAttributes& attributes, std::size_t attribute) {
        const sim::AttributeValues a = attributes.Read(attribute);
        const std::string kind = a.definition ? "ATTDEF" : "ATTRIB";
        const std::string handle = Narrow(a.handle);
        GlyphDecoder decode = nullptr;
        if (!Judge(kind, handle, a.style, a.text, decode))
            return;
        if (a.multiLine) {
            Skip(kind, handle, a.style, MultiLineAttributeReason);
            return;
        }
        // An attribute drawn backwards moves as a text does, on to Naskh and back from it.
        const int direction = conversion_.Shift(a.backward || StyleDrawsBackward(a.style));
        sim::AttributeValues converted = a;
        converted.text =
            conversion_.Text(decode, conversion_.ToWindows()
                                         ? bytes_.GlyphText(attributes.RawText(attribute), a.text)
                                         : a.text);
        converted.style = conversion_.Style();
        converted.backward = conversion_.Backward();
        attributes.SetText(attribute, converted.text);
        attributes.SetStyle(attribute, converted.style);
        attributes.SetBackward(attribute, converted.backward);
        if (direction != 0) {
            // Measured in the Windows font both ways, as a text is.
            const sim::AttributeValues& measured = conversion_.ToWindows() ? converted : a;
            Point3 low, high;
            sim::TextExtents(sim::AttributeText(measured), WidthFactor(measured.style), low, high);
            const mcoor2d point = NaskhShiftedPoint(low, high, a.insertion, a.rotation, direction);
            attributes.MoveTo(attribute, {point.x, point.y, 0});
        }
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
