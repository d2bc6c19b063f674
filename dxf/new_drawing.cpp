// The template of a drawing that never was a file: new_drawing.dxf beside this file, an empty
// R2018 (AC1032) drawing in metres with the tables, blocks and objects every program that reads
// DXF expects. It is compiled in as a header of its bytes (cmake/embed_file.cmake). The file was
// first made by new_drawing_from_array.py from the array of tags this file used to hold; it is
// the template now, changed by hand, and a drawing written from it is what a DXF reader meets.

#include "dxf/new_drawing.h"

#include "dxf/dxf_file.h"
#include "dxf/new_drawing_dxf.h"

namespace navisaz::dxf {

std::shared_ptr<const FileSource> NewDrawingSource() {
    static const std::shared_ptr<const FileSource> source = [] {
        const std::shared_ptr<sim::Drawing> drawing = ReadDxf(std::string(NewDrawingDxf));
        return sim::PreservedAs<FileSource>(drawing->preserved);
    }();
    return source;
}

}  // namespace navisaz::dxf
