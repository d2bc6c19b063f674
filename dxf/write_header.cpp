// Writing the header: the drawing state the commands changed, the handle seed and the code page.

#include "dxf/writer.h"

#include "dxf/group_codes.h"

namespace navisaz::dxf {

// Each changed variable is replaced in place at every spot the header holds it; variables the
// header lacks are gathered and laid in together at its end.
void Writer::HeaderChanges(Edits& edits) const {
    TagWriter added(source_->file.lineEnding);
    const auto set = [&](const char* name, int code, const std::string& value) {
        if (const auto places = source_->headerValues.find(name);
            places != source_->headerValues.end()) {
            for (const std::size_t at : places->second)  // a repeated one, everywhere
                edits.replacements[at] = {at + 1, Retagged(at, value)};
            return;
        }
        added.Add(group::VariableName, name);
        added.Add(code, value);
    };
    for (const HeaderVariable& variable : DrawingVariables) {
        const Variant now = drawing_.Variable(variable.name);
        const auto was = source_->variablesRead.find(variable.name);
        // Variables the drawing leaves empty, or holds unchanged since reading, are skipped so the
        // file keeps its own text for them.
        if (now.IsEmpty() || (was != source_->variablesRead.end() && was->second == now))
            continue;
        set(variable.dxfName, variable.code, WrittenVariable(variable, now, source_->encoding));
    }
    if (seed_ != source_->seedAfterRead)  // new handles were given out
        set("$HANDSEED", group::Handle, Hex(seed_));
    if (codePage_)
        set("$DWGCODEPAGE", group::CodePage, *codePage_);
    std::string text = added.Take();
    if (text.empty())
        return;
    // SIZE_MAX marks a file with no header section.
    if (source_->headerEnd != SIZE_MAX) {
        edits.inserts[source_->headerEnd] += text;
        return;
    }
    std::string& at = edits.inserts[source_->firstSection];
    // Prepended, so the new HEADER section comes before any text already inserted before the
    // file's first section.
    at = NewSection("HEADER", text) + at;
}

}  // namespace navisaz::dxf
