#pragma once

// The entities of a drawing's active space by where they lie: each one's world box worked out
// once, and a grid over the space that finds the entities in an area without looking at the
// rest. Painting, picking and snapping go by it, so that their work grows with what is on the
// screen or under the cursor, not with the drawing. Without Qt.

#include <cstdint>
#include <optional>
#include <vector>

#include "shell/drawing/plane_geometry.h"
#include "sim/drawing.h"

namespace navisaz::drawing {

// What the painting needs of an entity at a glance, kept side by side for all of them so that a
// whole map's worth of entities smaller than a pixel is drawn without visiting each one.
struct Glance {
    PlanePoint anchor;  // a point's position, a text's insertion point, else its box's centre
    float textHeight;   // texts only
    std::int32_t color;
    std::uint32_t layer;  // SpatialIndex::LayerName(layer)
    sim::EntityKind kind;
    bool anchored;  // false for a point entity without a position
};

class SpatialIndex {
  public:
    explicit SpatialIndex(const sim::Drawing& drawing);

    // Whether the index still tells the truth about drawing: the same drawing, the same space
    // shown, and no change since it was built.
    bool Fits(const sim::Drawing& drawing) const;

    std::size_t size() const { return entities_.size(); }
    const sim::EntityRef& Entity(std::size_t i) const { return entities_[i]; }
    const Box& BoxOf(std::size_t i) const { return boxes_[i]; }
    const Glance& GlanceOf(std::size_t i) const { return glances_[i]; }
    const std::u16string& LayerName(std::uint32_t layer) const { return layerNames_[layer]; }
    std::size_t Layers() const { return layerNames_.size(); }
    // The box of every entity together.
    const Box& Extents() const { return extents_; }

    // The entities whose boxes overlap area, edges included, by their places in the space (in
    // drawing order). Entities without a box lie nowhere and are never found.
    void Find(const Box& area, std::vector<std::uint32_t>& found) const;

  private:
    struct CellRange {
        std::uint32_t firstColumn, lastColumn, firstRow, lastRow;
        std::size_t Count() const {
            return std::size_t(lastColumn - firstColumn + 1) * (lastRow - firstRow + 1);
        }
    };
    CellRange CellsOf(const Box& box) const;

    const sim::Drawing* drawing_;
    bool modelSpace_;
    std::uint64_t changes_;
    std::vector<sim::EntityRef> entities_;
    std::vector<Box> boxes_;
    std::vector<Glance> glances_;
    std::vector<std::u16string> layerNames_;
    Box extents_;

    // The grid: columns × rows cells over the extents; cell c holds the entities
    // members_[cellStart_[c] .. cellStart_[c + 1]). Entities that would fill many cells are kept
    // aside in wide_ and looked at by every search.
    std::uint32_t columns_ = 1;
    std::uint32_t rows_ = 1;
    double cellWidth_ = 1;
    double cellHeight_ = 1;
    std::vector<std::uint32_t> cellStart_;
    std::vector<std::uint32_t> members_;
    std::vector<std::uint32_t> wide_;
};

// index when it still tells the truth about drawing; else a fresh one, made into own.
const SpatialIndex& FittingIndex(const sim::Drawing& drawing, const SpatialIndex* index,
                                 std::optional<SpatialIndex>& own);

}  // namespace navisaz::drawing
