/*
 * Writes a test DXF drawing once and reuses it after that. Reuse is keyed only on the file name,
 * so an existing file is never checked or rewritten. Entities fill rows of 1000, spaced 10 units
 * apart. By i % 10, four in ten are texts, three are closed 5-unit squares and three are points at
 * elevation 1200.5. Example: entity 1234 sits at (2340, 10) and, since 1234 % 10 is 4, it is a
 * square.
 */
#include "big_drawing.h"

#include "dxf/dxf_file.h"

namespace navisaz::bench {

std::filesystem::path BigDrawingFile(const std::filesystem::path& folder, int entities) {
    const std::filesystem::path file = folder / ("big-" + std::to_string(entities) + ".dxf");
    if (std::filesystem::exists(file))
        return file;
    sim::Drawing drawing;
    for (int i = 0; i < entities; ++i) {
        const double x = (i % 1000) * 10.0;
        const double y = (i / 1000) * 10.0;
        switch (i % 10) {
            case 0:
            case 1:
            case 2:
            case 3: {
                sim::EntityRef t = drawing.AddEntity(drawing.modelSpace, sim::EntityKind::Text);
                t->text = u"قطعه شماره " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
                t->insertion = {x, y, 0};
                t->height = 2.5;
                break;
            }
            case 4:
            case 5:
            case 6: {
                sim::EntityRef p =
                    drawing.AddEntity(drawing.modelSpace, sim::EntityKind::LwPolyline);
                p->points = {{x, y, 0}, {x + 5, y, 0}, {x + 5, y + 5, 0}, {x, y + 5, 0}};
                p->closed = true;
                break;
            }
            default: {
                sim::EntityRef p = drawing.AddEntity(drawing.modelSpace, sim::EntityKind::Point);
                p->points = {{x, y, 1200.5}};
            }
        }
    }
    // The folder is created only just before saving, after the existing-file check.
    std::filesystem::create_directories(folder);
    dxf::SaveDxf(drawing, file);
    return file;
}

}  // namespace navisaz::bench
