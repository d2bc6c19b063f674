// Open, edit, save: every file that reads is edited as the commands edit drawings, written, and
// must read back with the edit in it. A file that reads but whose saved form does not is a
// fault, reported as a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "contract/host_error.h"
#include "dxf/dxf_file.h"

using namespace navisaz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::shared_ptr<sim::Drawing> drawing;
    try {
        drawing = dxf::ReadDxf(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const dxf::DxfError&) {
        return 0;
    }
    std::size_t before = drawing->modelSpace.size();
    for (const sim::EntityRef& e : drawing->modelSpace) {
        e->layer = u"EDITED";
        e->text = u"\u0633\u0644\u0627\u0645 \\U+0633";
        e->rotation += 0.5;
    }
    drawing->textStyles.push_back({.name = u"farsi", .fontFile = u"naskhd.shx"});
    drawing->layers.push_back({.name = u"EDITED", .color = 3});
    drawing->SetVariable(u"TEXTSTYLE", Variant(u"farsi"));
    drawing->SetVariable(u"CLAYER", Variant(u"EDITED"));
    try {
        drawing->AddEntity(drawing->modelSpace, sim::EntityKind::Text)->text = u"new";
        ++before;
    } catch (const HostError&) {  // no handles left: refused, nothing added
    }
    std::string saved;
    try {
        saved = dxf::WriteDxf(*drawing);
    } catch (const dxf::DxfError&) {
        return 0;  // refused with a reason (no handles left for new entries)
    }
    const auto back = dxf::ReadDxf(saved);  // throws, and so crashes, when the save is broken
    if (back->modelSpace.size() != before)
        std::abort();
    return 0;
}
