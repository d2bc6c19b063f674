/*
 * Defines the field lists of the line type, layer and text style tables, and the head every table
 * record is written with. Each field pairs a group code with a reader that sets the record from
 * one tag and a writer that adds its tags. A field with no reader is written with a constant, and
 * one with no writer is only read. Fields marked patched are the ones rewritten into a record the
 * file already holds. The writers run in list order, so each list's order is the order of a new
 * record's tags.
 */
#include "dxf/record_formats.h"

#include <cmath>
#include <cstdlib>

#include "dxf/group_codes.h"
#include "dxf/tag_values.h"

namespace navisaz::dxf {

namespace {

using sim::LayerData;
using sim::LinetypeData;
using sim::TextStyleData;

// A line type: its description and its dashes.
namespace linetype {
// Dash repeats once per dash of the pattern, so its reader appends to the pattern and its writer
// loops over it.
constexpr int Description = 3, TotalLength = 40, Dash = 49, Alignment = 72, DashCount = 73,
              DashKind = 74;
constexpr const char* AlignedToEnds = "65";  // "A", the only alignment there is
constexpr const char* PlainDash = "0";       // neither text nor shape in the dash

// Flags, alignment, dash count and total length are never read: the count and the total are
// derived from the pattern when written, so they always agree with the dashes written after them.
const RecordField<LinetypeData> Fields[] = {
    {.code = group::Flags,
     .write = [](TagsWriting& w, const LinetypeData&) { w.Add(group::Flags, "0"); }},
    {.code = Description,
     .read = [](LinetypeData& l, const Tag& t,
                const TextEncoding& encoding) { l.description = encoding.Decode(t.value); },
     .write = [](TagsWriting& w,
                 const LinetypeData& l) { w.Add(Description, w.Encoded(l.description)); }},
    {.code = Alignment,
     .write = [](TagsWriting& w, const LinetypeData&) { w.Add(Alignment, AlignedToEnds); }},
    {.code = DashCount,
     .write = [](TagsWriting& w,
                 const LinetypeData& l) { w.Add(DashCount, std::to_string(l.pattern.size())); }},
    {.code = TotalLength,
     .write =
         [](TagsWriting& w, const LinetypeData& l) {
             // The sum of the dashes' absolute lengths: a pattern of 0.5 and -0.25 gives 0.75.
             double total = 0;
             for (const double dash : l.pattern)
                 total += std::fabs(dash);
             w.Add(TotalLength, Real(total));
         }},
    {.code = Dash,
     .read = [](LinetypeData& l, const Tag& t,
                const TextEncoding&) { l.pattern.push_back(Number(t)); },
     .write =
         [](TagsWriting& w, const LinetypeData& l) {
             for (const double dash : l.pattern) {
                 w.Add(Dash, Real(dash));
                 // Each dash's kind follows it only when subclasses are written; a file without
                 // subclass markers gets the dashes alone.
                 if (w.subclasses)
                     w.Add(DashKind, PlainDash);
             }
         }},
};
}  // namespace linetype

// A layer: its colour (negative while it is off), line type, line weight and frozen flag.
namespace layer {
constexpr int Linetype = 6, Color = 62, Lineweight = 370;
// Only the frozen bit of the flags is read, and the writer writes 1 or 0 with no other bits.
constexpr int FrozenBit = 1;

const RecordField<LayerData> Fields[] = {
    {.code = group::Flags,
     .read = [](LayerData& l, const Tag& t,
                const TextEncoding&) { l.frozen = (Integer(t) & FrozenBit) != 0; },
     .write = [](TagsWriting& w,
                 const LayerData& l) { w.Add(group::Flags, l.frozen ? "1" : "0"); }},
    {.code = Color,
     .read =
         [](LayerData& l, const Tag& t, const TextEncoding&) {
             // The colour's sign carries the off state: -5 reads as colour 5, off, and the writer
             // negates it again, so colour 5 that is off writes -5.
             l.color = std::abs(Integer(t));
             l.off = Integer(t) < 0;
         },
     .write = [](TagsWriting& w,
                 const LayerData& l) { w.Add(Color, std::to_string(l.off ? -l.color : l.color)); },
     .patched = true},
    {.code = Linetype,
     .read = [](LayerData& l, const Tag& t,
                const TextEncoding& encoding) { l.linetype = encoding.Decode(t.value); },
     .write = [](TagsWriting& w, const LayerData& l) { w.Add(Linetype, w.Encoded(l.linetype)); },
     .patched = true},
    {.code = Lineweight,
     .read = [](LayerData& l, const Tag& t, const TextEncoding&) { l.lineweight = Integer(t); },
     .write =
         [](TagsWriting& w, const LayerData& l) {
             if (w.subclasses)  // line weights came with subclass markers
                 w.Add(Lineweight, std::to_string(l.lineweight));
         },
     .patched = true},
};
}  // namespace layer

// A text style: its font files, sizes and generation flags; a Windows font's name stands in the
// extended data, and is written as the font file.
namespace style {
constexpr int FontFile = 3, BigFontFile = 4, Height = 40, WidthFactor = 41, LastHeight = 42,
              Oblique = 50, Generation = 71;
constexpr int Typeface = 1000;  // in the extended data
constexpr const char* LastHeightWritten = "2.5";

// A style with a typeface names it as its font file with .ttf added, so typeface X is written as
// X.ttf; a style without one writes the font file it was read with.
std::u16string FontFileOf(const TextStyleData& style) {
    return style.typeface.empty() ? style.fontFile : style.typeface + u".ttf";
}

// Oblique and the last height are written as constants and never read. The typeface has no writer,
// because FontFileOf folds it into the font file's tag.
const RecordField<TextStyleData> Fields[] = {
    {.code = group::Flags,
     .write = [](TagsWriting& w, const TextStyleData&) { w.Add(group::Flags, "0"); }},
    {.code = Height,
     .read = [](TextStyleData& s, const Tag& t, const TextEncoding&) { s.height = Number(t); },
     .write = [](TagsWriting& w, const TextStyleData& s) { w.Add(Height, Real(s.height)); }},
    {.code = WidthFactor,
     .read = [](TextStyleData& s, const Tag& t, const TextEncoding&) { s.widthFactor = Number(t); },
     .write = [](TagsWriting& w,
                 const TextStyleData& s) { w.Add(WidthFactor, Real(s.widthFactor)); }},
    {.code = Oblique, .write = [](TagsWriting& w, const TextStyleData&) { w.Add(Oblique, "0.0"); }},
    {.code = Generation,
     .read = [](TextStyleData& s, const Tag& t,
                const TextEncoding&) { s.generationFlag = Integer(t); },
     .write = [](TagsWriting& w,
                 const TextStyleData& s) { w.Add(Generation, std::to_string(s.generationFlag)); },
     .patched = true},
    {.code = LastHeight,
     .write = [](TagsWriting& w, const TextStyleData&) { w.Add(LastHeight, LastHeightWritten); }},
    {.code = FontFile,
     .read = [](TextStyleData& s, const Tag& t,
                const TextEncoding& encoding) { s.fontFile = encoding.Decode(t.value); },
     .write = [](TagsWriting& w,
                 const TextStyleData& s) { w.Add(FontFile, w.Encoded(FontFileOf(s))); },
     .patched = true},
    {.code = BigFontFile,
     .read = [](TextStyleData& s, const Tag& t,
                const TextEncoding& encoding) { s.bigFontFile = encoding.Decode(t.value); },
     .write = [](TagsWriting& w,
                 const TextStyleData& s) { w.Add(BigFontFile, w.Encoded(s.bigFontFile)); }},
    {.code = Typeface,
     .read =
         [](TextStyleData& s, const Tag& t, const TextEncoding& encoding) {
             // The extended data can hold several such strings; because a typeface that is already
             // set is never overwritten, the first one stays.
             if (s.typeface.empty())  // the first string of the extended data
                 s.typeface = encoding.Decode(t.value);
         }},
};
}  // namespace style

}  // namespace

// Each modelled table ties its table name and its records' subclass marker to its field list.
const RecordFormat<LinetypeData> LinetypeRecords{
    .table = "LTYPE", .subclass = "AcDbLinetypeTableRecord", .fields = linetype::Fields};
const RecordFormat<LayerData> LayerRecords{
    .table = "LAYER", .subclass = "AcDbLayerTableRecord", .fields = layer::Fields};
const RecordFormat<TextStyleData> StyleRecords{
    .table = "STYLE", .subclass = "AcDbTextStyleTableRecord", .fields = style::Fields};
// A block's record holds its name alone: the rest of the block stands in the BLOCKS section.
const RecordFormat<sim::BlockDefinition> BlockRecords{
    .table = "BLOCK_RECORD", .subclass = "AcDbBlockTableRecord", .fields = {}};

// Writes the tags in this order: type, handle, then the owner and the two subclass markers only
// when subclasses are written, then the name. An empty owner omits its tag but keeps the markers.
void WriteRecordHead(TagsWriting& writing, const char* table, const char* subclass,
                     const std::string& owner, const std::u16string& name,
                     const std::string& handle) {
    writing.Add(group::Marker, table);
    writing.Add(group::Handle, handle);
    if (writing.subclasses) {
        if (!owner.empty())
            writing.Add(group::Owner, owner);
        writing.Add(group::Subclass, "AcDbSymbolTableRecord");
        writing.Add(group::Subclass, subclass);
    }
    writing.Add(group::Name, writing.Encoded(name));
}

// Each tag becomes its code and its value, each ending in a plain newline whatever the file's line
// ending: code 8 with value 0 becomes 8, newline, 0, newline.
std::string TagsText(const Body& tags) {
    std::string text;
    for (const auto& [code, value] : tags)
        text += std::to_string(code) + "\n" + value + "\n";
    return text;
}

}  // namespace navisaz::dxf
