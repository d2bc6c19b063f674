/*
 * Converts a drawing's texts through the host's automation objects rather than through a DXF file.
 * ConvertFileThroughHost opens a drawing and hands it to DocumentConverter, which changes it. The
 * drawing is then saved, copied or left, and any document that was opened is closed unsaved, with
 * the outcome recorded. DocumentConverter first reads every text style: its font, and whether it
 * draws backward. It then walks each block that is not an external reference, judges each text,
 * attribute and multi-line text against its style's font, and converts those judged for
 * conversion. The output style is prepared only when the first text converts.
 */
#include "tools/convert_host.h"

#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

#include "commands/conversions.h"
#include "contract/host_error.h"
#include "contract/names.h"
#include "dxf/dxf_file.h"
#include "dxf/text_encoding.h"
#include "engine/file_path.h"
#include "tools/convert_bytes.h"
#include "tools/convert_text.h"

namespace navisaz {

namespace {

namespace fs = std::filesystem;

// The bit is tested with &, so a style whose flag is 6 draws backward (6 & 2 = 2) and one whose
// flag is 4 does not.
constexpr std::int32_t BackwardFlag = 2;  // of a style's generation flags

// A path as the host's file dialogs give it: absolute, with the system's separators.
std::u16string HostPath(const fs::path& path) {
    // For example, "a/./b.dwg" relative to the current folder becomes one absolute path with "."
    // dropped and the system's separators, the form the host is handed for Open and SaveAs.
    return fs::absolute(path).lexically_normal().make_preferred().u16string();
}

// The code page of the drawing's strings as the host tells it (it may change on a save before
// R2007), or "" where it does not.
std::string CodePageOf(AcadDocument& document) {
    // A host error while reading the variable, or a value that is not a string, yields "" rather
    // than failing the drawing. The read and written strings are later compared to tell whether
    // the code page changed.
    try {
        const Variant page = document.GetVariable(dxf::CodePageVariable);
        return page.IsString() ? Narrow(page.ToString()) : std::string();
    } catch (const HostError&) {
        return {};
    }
}

class DocumentConverter {
  public:
    // Code page 1252 selects the Windows-1252 conversion; any other value, 1256 included, selects
    // Windows-1256.
    DocumentConverter(AcadDocument& document, const ConversionOptions& options)
        : document_(document),
          options_(options),
          conversion_(options,
                      options.codePage == 1252 ? CodePage::Windows1252 : CodePage::Windows1256),
          // The host hands every text over as Unicode, whatever the file's version.
          bytes_(dxf::TextEncoding(true, "ANSI_1256"), options.codePage) {}

    // Styles are read before any block because every judgment looks up fonts_ and backwardStyles_,
    // and PrepareStyle needs styles_. The result is moved out, so each converter serves one Run.
    DrawingConversion Run() {
        styles_ = document_.TextStyles();
        ReadStyles(*styles_);
        const std::shared_ptr<AcadBlocks> blocks = document_.Blocks();
        for (std::int32_t i = 0, count = blocks->Count(); i < count; ++i) {
            const std::shared_ptr<AcadBlock> block = blocks->Item(Variant(i));
            // Blocks that are external references are skipped, so only this drawing's own blocks
            // change.
            if (!block->IsXRef())
                ConvertBlock(*block);
        }
        return std::move(result_);
    }

  private:
    // Keys are the host's names as given. StyleFonts folds them, so if two names differ only in
    // case, the one sorting last in this map wins. The user's named styles are applied after that.
    void ReadStyles(AcadTextStyles& styles) {
        std::map<std::u16string, StyleFont> fonts;
        for (std::int32_t i = 0, count = styles.Count(); i < count; ++i) {
            const std::shared_ptr<AcadTextStyle> style = styles.Item(Variant(i));
            const std::u16string name = style->Name();
            fonts[name] = FontOfStyle(style->fontFile(), style->Typeface());
            if ((style->TextGenerationFlag() & BackwardFlag) != 0)
                backwardStyles_.insert(FoldCase(name));
        }
        // fonts_ is optional so it can be built here, once the styles are read, rather than in the
        // constructor.
        fonts_.emplace(fonts, options_.namedStyles);
    }

    // The converted texts' style, set up as the commands set it up before the first text takes
    // it: a drawing with nothing to convert is left as it was.
    void PrepareStyle() {
        // The guard makes the style set up at most once per drawing, however many texts convert.
        if (styleReady_)
            return;
        if (conversion_.ToWindows())
            PrepareWindowsFontStyle(*styles_, options_.windowsFont);
        else
            PrepareNaskhStyle(*styles_);
        styleReady_ = true;
    }

    bool StyleDrawsBackward(const std::u16string& style) const {
        return backwardStyles_.contains(FoldCase(style));
    }

    // What a converted text is made of: for --to windows the glyph text behind it.
    std::u16string Source(const std::u16string& text) const {
        // For a conversion to Windows, the host's Unicode text is turned back into the glyph text
        // through bytes_. For Naskh, the text is used as it stands.
        return conversion_.ToWindows() ? bytes_.GlyphText({}, text) : text;
    }

    void ConvertBlock(AcadBlock& block) {
        // The entities first: a split multi-line text adds texts to the block and leaves it.
        std::vector<EntityPtr> entities;
        // The entities are collected by index before any of them changes, since a split adds
        // entities and deletes one, which would shift the indexes during the walk.
        for (std::int32_t i = 0, count = block.Count(); i < count; ++i)
            entities.push_back(block.Item(Variant(i)));
        for (const EntityPtr& entity : entities) {
            const std::u16string objectName = entity->ObjectName();
            // A block reference itself holds no text to convert; only its attributes are
            // converted.
            if (objectName == u"AcDbBlockReference") {
                ConvertAttributesOf(*entity);
                continue;
            }
            if (objectName == u"AcDbAttributeDefinition") {
                ConvertAttribute(*entity, "ATTDEF");
                continue;
            }
            const bool single = objectName == u"AcDbText";
            if (!single && objectName != u"AcDbMText")
                continue;
            const std::string kind = single ? "TEXT" : "MTEXT";
            const std::u16string text = entity->TextString();
            const std::u16string style = entity->StyleName();
            const TextVerdict verdict = JudgeText(options_, fonts_->Of(style), text);
            // A Skip is reported and left, a Leave is left without a report, and only a Convert
            // goes on.
            if (verdict.kind == TextVerdict::Kind::Skip)
                result_.skipped.push_back(
                    {kind, Narrow(entity->Handle()), Narrow(style), verdict.reason});
            if (verdict.kind != TextVerdict::Kind::Convert)
                continue;
            PrepareStyle();
            if (single)
                ConvertText(*entity, text, style, verdict.decode);
            else if (options_.keepMText)
                entity->put_TextString(conversion_.WholeMText(verdict.decode, Source(text)));
            else
                SplitMText(block, *entity, text, verdict.decode);
            // The style is set only on a kept multi-line text, because SplitMText has already
            // deleted the entity otherwise.
            if (!single && options_.keepMText)
                entity->put_StyleName(conversion_.Style());
            // Counts are keyed "TEXT" or "MTEXT", the names the report lists.
            ++result_.converted[kind];
        }
    }

    // The attributes of a block reference.
    void ConvertAttributesOf(AcadEntity& reference) {
        if (!reference.HasAttributes())
            return;
        const Variant attributes = reference.GetAttributes();
        // A thrown HostError escapes to ConvertFileThroughHost, which marks the whole drawing
        // failed.
        if (!attributes.IsArray())
            throw HostError("the host gave no attributes of a block reference");
        for (const Variant& item : attributes.ToArray()) {
            const EntityPtr attribute = item.IsObject() ? FromVariant<EntityPtr>(item) : nullptr;
            if (!attribute)
                throw HostError(
                    "the host gave an attribute of a block reference that is no entity");
            ConvertAttribute(*attribute, "ATTRIB");
        }
    }

    // An attribute or attribute definition converts as a single-line text does; one holding a
    // multi-line text of its own is reported.
    void ConvertAttribute(AcadEntity& attribute, const std::string& kind) {
        const std::u16string text = attribute.TextString();
        const std::u16string style = attribute.StyleName();
        const TextVerdict verdict = JudgeText(options_, fonts_->Of(style), text);
        const auto skip = [&](const std::string& reason) {
            result_.skipped.push_back({kind, Narrow(attribute.Handle()), Narrow(style), reason});
        };
        if (verdict.kind == TextVerdict::Kind::Skip)
            skip(verdict.reason);
        if (verdict.kind != TextVerdict::Kind::Convert)
            return;
        // This is checked only after the verdict, so a multi-line attribute that needs no
        // conversion is left without a report.
        if (attribute.MTextAttribute()) {
            skip(MultiLineAttributeReason);
            return;
        }
        PrepareStyle();
        ConvertText(attribute, text, style, verdict.decode);
        ++result_.converted[kind];
    }

    void ConvertText(AcadEntity& text, const std::u16string& contents, const std::u16string& style,
                     GlyphDecoder decode) {
        // Shift gives 1 for Naskh, -1 for a backward text going to Windows, and 0 for a forward
        // one. The bounding box is taken before the text changes, because the shift is measured on
        // the old extents.
        const int direction = conversion_.Shift(text.Backward() || StyleDrawsBackward(style));
        Variant low, high;
        if (direction != 0)
            text.GetBoundingBox(low, high);
        text.put_TextString(conversion_.Text(decode, Source(contents)));
        text.put_StyleName(conversion_.Style());
        text.put_Backward(conversion_.Backward());
        if (direction == 0)
            return;
        const mcoor2d point =
            NaskhShiftedPoint(PointFromVariant(low), PointFromVariant(high),
                              PointFromVariant(text.InsertionPoint()), text.Rotation(), direction);
        // The shifted point is written with z set to 0.
        text.put_InsertionPoint(PointVariant({point.x, point.y, 0}));
    }

    // Each paragraph as a single-line text where the command puts it, in the multi-line text's
    // block, on its layer and with its colour and line type; then the multi-line text goes.
    void SplitMText(AcadBlock& block, AcadEntity& mtext, const std::u16string& contents,
                    GlyphDecoder decode) {
        const std::u16string layer = mtext.Layer();
        // A file may hold an entity on a layer its table lacks (the host makes it on reading).
        document_.Layers()->Add(layer);
        const std::int32_t color = mtext.color();
        const std::u16string linetype = mtext.Linetype();
        const double linetypeScale = mtext.LinetypeScale();
        for (const mText& record : ParagraphTexts(
                 Source(contents), PointFromVariant(mtext.InsertionPoint()), mtext.Height(),
                 mtext.Rotation(), conversion_.Paragraphs(decode), conversion_.Style())) {
            // MakesText drops a record of zero height or one that is empty or all spaces, such as
            // "   ", so no invisible texts are added.
            if (!MakesText(record))
                continue;
            const EntityPtr text = block.AddText(
                record.TextString,
                PointVariant({static_cast<double>(record.X), static_cast<double>(record.Y), 0}),
                static_cast<double>(record.Height));
            // Rotation is set only when nonzero, so an unrotated paragraph keeps AddText's own
            // angle.
            if (record.Rotation != 0)
                text->put_Rotation(static_cast<double>(record.Rotation));
            text->put_StyleName(conversion_.Style());
            text->put_Backward(conversion_.Backward());
            text->put_Layer(layer);
            text->put_color(color);
            text->put_Linetype(linetype);
            text->put_LinetypeScale(linetypeScale);
        }
        // The multi-line text is deleted only after all its paragraphs are added, so its layer,
        // colour and line type could be read first.
        mtext.Delete();
    }

    AcadDocument& document_;
    std::shared_ptr<AcadTextStyles> styles_;
    bool styleReady_ = false;
    // A reference: the options must outlive the converter, as they do for the temporary that
    // ConvertDocument builds.
    const ConversionOptions& options_;
    TextConversion conversion_;
    GlyphBytes bytes_;
    std::optional<StyleFonts> fonts_;
    std::set<std::u16string> backwardStyles_;  // by folded name
    DrawingConversion result_;
};

}  // namespace

// Each call builds a fresh converter, so no styles, counts or prepared-style flag carry over
// between drawings.
DrawingConversion ConvertDocument(AcadDocument& document, const ConversionOptions& options) {
    return DocumentConverter(document, options).Run();
}

FileOutcome ConvertFileThroughHost(AcadApplication& host, const DrawingFile& file,
                                   const ConversionOptions& options, HostSave save) {
    // The output path is kept only when saving as output, so the report shows none for in-place or
    // unsaved runs.
    FileOutcome outcome{.input = file.input,
                        .output = save == HostSave::AsOutput ? file.output : fs::path()};
    std::shared_ptr<AcadDocument> document;
    try {
        document = host.Documents()->Open(HostPath(file.input));
        // The code page is read before conversion so it can be compared with the one read after a
        // save.
        outcome.codePageRead = CodePageOf(*document);
        if (!document)
            throw HostError("the host opened no document for the drawing");
        DrawingConversion conversion = ConvertDocument(*document, options);
        outcome.converted = conversion.converted;
        outcome.skipped = std::move(conversion.skipped);
        outcome.status = conversion.Changed() ? FileStatus::Converted : FileStatus::Unchanged;
        // In place, only a changed drawing is saved. Nowhere saves nothing at all.
        if (save == HostSave::InPlace && conversion.Changed()) {
            document->Save();
        } else if (save == HostSave::AsOutput) {
            std::error_code error;
            // The error_code form does not throw, and a folder that already exists gives no error.
            fs::create_directories(file.output.parent_path(), error);
            if (error)
                throw std::runtime_error("cannot make the folder " +
                                         PathToUtf8(file.output.parent_path()) + ": " +
                                         error.message());
            // An unchanged drawing is copied rather than saved, so the output folder holds every
            // drawing, converted or not.
            if (conversion.Changed())
                document->SaveAs(HostPath(file.output));
            else if (!CopyFileOver(file.input, file.output, error))
                throw std::runtime_error("cannot copy it to " + PathToUtf8(file.output) + ": " +
                                         error.message());
        }
        // When nothing was saved, the written code page equals the one read, so CodePageChanged is
        // false. After a save it is read again, since the host may change it on saving.
        outcome.codePageWritten = save == HostSave::Nowhere || !conversion.Changed()
                                      ? outcome.codePageRead
                                      : CodePageOf(*document);
    } catch (const std::exception& error) {
        outcome.status = FileStatus::Failed;
        outcome.error = error.what();
        outcome.converted.clear();
        outcome.codePageWritten = outcome.codePageRead;
    }
    if (document) {
        // Closed unsaved: what was saved is saved, and a drawing that failed stays as it was.
        try {
            // A failure to close marks the drawing failed only if it had succeeded, so an earlier
            // error keeps its own message.
            document->Close(Variant(false), Variant());
        } catch (const std::exception& error) {
            if (outcome.status != FileStatus::Failed) {
                outcome.status = FileStatus::Failed;
                outcome.error = std::string("the host did not close it: ") + error.what();
            }
        }
    }
    return outcome;
}

std::optional<std::string> HostSilence(AcadApplication& host) {
    try {
        // Counting the open documents is a call the host must answer. Any exception means it no
        // longer does, and its message is returned as the reason.
        host.Documents()->Count();
        return std::nullopt;
    } catch (const std::exception& error) {
        return error.what();
    }
}

}  // namespace navisaz
