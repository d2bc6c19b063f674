#pragma once

// The attributes and attribute definitions of a drawing read from DXF. The host does not model
// them: they are read from the file's own tags, and a change becomes a patch of those tags, which
// the drawing's save writes (every other byte of them stays).

#include <memory>
#include <string_view>

#include "dxf/dxf_file.h"
#include "dxf/dxf_source.h"

namespace navisaz::dxf {

class DxfAttributes : public sim::FileAttributes {
  public:
    explicit DxfAttributes(std::shared_ptr<const FileSource> source);

    std::vector<std::size_t> OfReference(const sim::EntityData& reference) const override;
    std::vector<std::size_t> OfBlock(const std::u16string& block) const override;
    sim::AttributeValues Read(std::size_t attribute) const override;
    void SetText(std::size_t attribute, const std::u16string& text) override;
    void SetStyle(std::size_t attribute, const std::u16string& style) override;
    void SetBackward(std::size_t attribute, bool backward) override;
    void MoveTo(std::size_t attribute, const Point3& point) override;

    // Every attribute and attribute definition of the file, in file order.
    const std::vector<std::size_t>& All() const { return all_; }
    // Its contents as the file's bytes hold them (changed ones as they will be written).
    std::string_view RawText(std::size_t attribute) const;
    // The changes, for the save.
    const TagPatches& Patches() const { return patches_; }

  private:
    struct Tags;
    Tags Find(std::size_t attribute) const;
    std::string_view Value(std::size_t at) const;
    // A tag's value as it will be written: the file's, patched, or added after the contents.
    std::optional<std::string_view> ValueOf(const Tags& tags, std::optional<std::size_t> at,
                                            int code) const;
    int FlagsOf(const Tags& tags) const;
    double NumberAt(std::optional<std::size_t> at, double otherwise = 0) const;
    void Patch(std::size_t at, std::string value) { patches_[at].value = std::move(value); }
    // Sets a tag the attribute may lack: its value patched where it has it, otherwise added
    // after its contents (or taken away again when the value is the default).
    void SetOrAdd(const Tags& tags, std::optional<std::size_t> at, int code, std::string value,
                  bool isDefault);

    std::shared_ptr<const FileSource> source_;
    std::vector<std::size_t> all_;  // the first tag of each
    TagPatches patches_;
};

// The attributes of a drawing read from DXF, nullptr for another drawing.
DxfAttributes* AttributesOf(const sim::Drawing& drawing);

}  // namespace navisaz::dxf
