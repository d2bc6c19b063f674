#include "tools/convert_drawing.h"

#include <algorithm>
#include <functional>
#include <numbers>

#include "cad/dxf/dxf_source.h"
#include "cad/dxf/entity_formats.h"
#include "cad/dxf/tag_values.h"
#include "cad/names.h"
#include "cad/sim/sim_application.h"
#include "cad/sim/sim_objects.h"
#include "commands/conversions.h"
#include "engine/typed_text.h"
#include "tools/convert_bytes.h"

namespace navisaz {

namespace {

using sim::EntityData;
using sim::EntityKind;
using sim::EntityRef;
using ParagraphConverter = std::function<std::u16string(const std::u16string&)>;

constexpr int BackwardBit = 2;  // of a text's generation flags

bool Blank(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), [](char16_t u) { return u == u' '; });
}

// A paragraph about to become a single-line text, which has no format codes: the multi-line
// text's non-breaking space code "\~" (GIS programs write every space so) becomes a space.
std::u16string WithPlainSpaces(std::u16string paragraph) {
    for (std::size_t at = paragraph.find(u"\\~"); at != std::u16string::npos;
         at = paragraph.find(u"\\~", at + 1))
        paragraph.replace(at, 2, u" ");
    return paragraph;
}

// Multi-line contents with their text runs converted and the format codes between them kept:
// groups, paragraph and line codes, and the codes that run to their ";" (font, height, width,
// colour, stacking, ...).
std::u16string ConvertedRuns(std::u16string_view contents, const ParagraphConverter& convert) {
    constexpr std::u16string_view CodesWithArgument = u"fFHWQTACcpaS";
    std::u16string out;
    std::u16string run;
    const auto flush = [&] {
        if (!run.empty())
            out += convert(run);
        run.clear();
    };
    std::size_t i = 0;
    while (i < contents.size()) {
        const char16_t c = contents[i];
        if (c == u'{' || c == u'}') {
            flush();
            out += c;
            ++i;
        } else if (c == u'\\' && i + 1 < contents.size()) {
            flush();
            std::size_t end = i + 2;
            if (CodesWithArgument.find(contents[i + 1]) != std::u16string_view::npos) {
                const std::size_t semicolon = contents.find(u';', i);
                end = semicolon == std::u16string_view::npos ? contents.size() : semicolon + 1;
            }
            out += contents.substr(i, end - i);
            i = end;
        } else {
            run += c;
            ++i;
        }
    }
    flush();
    return out;
}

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
          bytes_(source_->encoding, options.codePage) {}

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
    // What happens to a text in a style: its decoder when it is converted, nothing to do, or
    // skipped (and reported).
    enum class Verdict { Convert, Leave, Skip };
    Verdict Judge(const std::string& kind, const std::string& handle,
                  const std::u16string& styleName, std::u16string_view text, GlyphDecoder& decode) {
        const StyleFont font = fonts_.Of(styleName);
        if (text.empty())
            return Verdict::Leave;
        if (options_.target == ConversionTarget::Naskh)
            return font.kind == StyleFont::Kind::Windows && HoldsPersian(text) ? Verdict::Convert
                                                                               : Verdict::Leave;
        if (font.kind == StyleFont::Kind::UnknownPersian) {
            Skip(kind, handle, styleName,
                 "its font " + Narrow(font.file) +
                     " is a Persian font whose glyph codes are not known; not guessed");
            return Verdict::Skip;
        }
        if (font.kind != StyleFont::Kind::Glyph)
            return Verdict::Leave;
        decode = RowOf(font.glyph).decode;
        return Verdict::Convert;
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
            if (Judge(kind, Narrow(e.handle), e.style, e.text, decode) != Verdict::Convert)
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

    void ConvertText(EntityData& e, GlyphDecoder decode) {
        Point3 low, high;
        sim::TextExtents(e, WidthFactor(e.style), low, high);
        int direction = 0;
        if (options_.target == ConversionTarget::Windows) {
            // A backward text reaches to the left of its insertion point; drawn forwards now, it
            // moves back by the share of its diagonal the conversion to Naskh moves a text on,
            // so that it stays where it was.
            if (e.backward || StyleDrawsBackward(e.style))
                direction = -1;
            e.text = DecodedGlyphText(decode, GlyphText(e));
            e.style = WindowsFontStyle;
            e.backward = false;
        } else {
            e.text = TypedTextToNaskh(e.text, NaskhPage());
            e.style = NaskhStyle;
            // The Naskh style draws backwards, and a text takes that from its new style.
            e.backward = true;
            direction = 1;
        }
        if (direction == 0)
            return;
        const mcoor2d point = NaskhShiftedPoint(low, high, e.insertion, e.rotation, direction);
        e.insertion = {point.x, point.y, 0};
    }

    void ConvertMTextWhole(EntityData& e, GlyphDecoder decode) {
        e.text = ConvertedRuns(GlyphText(e), [decode](const std::u16string& run) {
            return DecodedGlyphText(decode, run);
        });
        e.style = WindowsFontStyle;
    }

    // Each paragraph as a single-line text where the command puts it, in the multi-line text's
    // space or block, on its layer and with its colour; then the multi-line text goes.
    void SplitMText(const EntityRef& mtext, std::vector<EntityRef>& container,
                    GlyphDecoder decode) {
        const bool toWindows = options_.target == ConversionTarget::Windows;
        const CodePage page = NaskhPage();
        const ParagraphConverter convert =
            toWindows ? ParagraphConverter([decode](const std::u16string& paragraph) {
                return DecodedParagraph(decode, WithPlainSpaces(paragraph));
            })
                      : ParagraphConverter([page](const std::u16string& paragraph) {
                            return NaskhParagraph(page, WithPlainSpaces(paragraph));
                        });
        const char16_t* style = toWindows ? WindowsFontStyle : NaskhStyle;
        const EntityData& m = *mtext;
        for (const mText& record : ParagraphTexts(toWindows ? GlyphText(m) : m.text, m.insertion,
                                                  m.height, m.rotation, convert, style)) {
            // As the host's AddText: no text for an empty line or a zero height.
            if (Blank(record.TextString) || record.Height == 0)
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
            text->style = style;
            text->backward = !toWindows;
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
        if (Judge(kind, a.handle, style, text, decode) != Verdict::Convert)
            return;
        if (a.multiLine) {
            Skip(kind, a.handle, style, "a multi-line attribute: not converted");
            return;
        }
        const bool toWindows = options_.target == ConversionTarget::Windows;
        const int flags = a.flags ? dxf::Integer(file[*a.flags]) : 0;
        std::vector<std::pair<int, std::string>>& added = result_.patches[*a.contents].added;
        // An attribute drawn backwards moves as a text does, on to Naskh and back from it.
        const bool movesBack =
            toWindows && ((flags & BackwardBit) != 0 || StyleDrawsBackward(style));
        if (toWindows)
            Patch(*a.contents,
                  encoding.Encode(DecodedGlyphText(decode, bytes_.GlyphText(raw, text))));
        else
            Patch(*a.contents, encoding.Encode(TypedTextToNaskh(text, NaskhPage())));
        if (!toWindows || movesBack) {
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
                NaskhShiftedPoint(low, high, probe.insertion, probe.rotation, movesBack ? -1 : 1);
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
        const std::string newStyle = encoding.Encode(toWindows ? WindowsFontStyle : NaskhStyle);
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
