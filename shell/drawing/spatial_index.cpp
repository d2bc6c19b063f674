/*
 * Indexes the active space's entities by position with a uniform grid and answers area queries
 * from it. The constructor records each entity's world box, its Glance and a layer id. It then
 * sizes the grid at about four entities per cell and fills it in compressed form: per-cell counts,
 * a running sum into cellStart_, then the member list. Entities spanning more than 64 cells go to
 * wide_ instead, and every query checks them. Fits compares the drawing address, the shown space,
 * the undo change count and the entity count with those taken at construction; FittingIndex relies
 * on it to reuse a given index or build a fresh one.
 */
#include "shell/drawing/spatial_index.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_map>

#include "shell/drawing/entity_extents.h"

namespace navisaz::drawing {

namespace {

constexpr std::uint32_t MaxCellsPerSide = 2048;
constexpr double EntitiesPerCell = 4;
// An entity covering more cells than this is kept aside rather than listed in each of them.
constexpr std::size_t MaxCellsPerEntity = 64;

// Clamps an offset to a cell number from 0 to cells-1, so box edges outside the extents land in
// the edge cells; negative offsets and NaN give 0.
std::uint32_t CellOf(double offset, double cellSize, std::uint32_t cells) {
    const double cell = std::floor(offset / cellSize);
    if (!(cell > 0))  // also NaN
        return 0;
    return cell >= cells ? cells - 1 : static_cast<std::uint32_t>(cell);
}

}  // namespace

SpatialIndex::SpatialIndex(const sim::Drawing& drawing)
    : drawing_(&drawing),
      modelSpace_(drawing.modelSpaceActive),
      changes_(drawing.undo.Changes()),
      entities_(drawing.ActiveSpace()) {
    boxes_.reserve(entities_.size());
    glances_.reserve(entities_.size());
    // Layer names are numbered in order of first appearance, so each glance holds a small id
    // rather than a string.
    std::unordered_map<std::u16string, std::uint32_t> layerIds;
    for (const sim::EntityRef& e : entities_) {
        const Box& box = boxes_.emplace_back(WorldBox(drawing, *e));
        extents_.Join(box);
        const auto [layer, fresh] =
            layerIds.try_emplace(e->layer, static_cast<std::uint32_t>(layerNames_.size()));
        if (fresh)
            layerNames_.push_back(e->layer);
        Glance glance{
            box.Empty() ? PlanePoint{} : box.Centre(), 0, e->color, layer->second, e->kind, true};
        if (e->kind == sim::EntityKind::Point) {
            glance.anchored = !e->points.empty();
            if (glance.anchored)
                glance.anchor = Plane(e->points[0]);
        } else if (e->kind == sim::EntityKind::Text || e->kind == sim::EntityKind::MText) {
            glance.anchor = Plane(e->insertion);
            glance.textHeight = static_cast<float>(e->height);
        }
        glances_.push_back(glance);
    }
    if (extents_.Empty())
        return;
    // Cells about as wide as high, as many as a few entities each fill.
    const double width = std::max(extents_.Width(), 1e-9);
    const double height = std::max(extents_.Height(), 1e-9);
    const double cells = std::max(1.0, static_cast<double>(entities_.size()) / EntitiesPerCell);
    // For example, extents of 100 by 50 with 200 entities give 50 cells, a side of 10, and 10
    // columns by 5 rows of 10 by 10 cells; the 1e-9 floors keep a flat or one-point extent from
    // dividing by zero.
    const double side = std::sqrt(width * height / cells);
    columns_ = static_cast<std::uint32_t>(
        std::clamp(std::ceil(width / side), 1.0, static_cast<double>(MaxCellsPerSide)));
    rows_ = static_cast<std::uint32_t>(
        std::clamp(std::ceil(height / side), 1.0, static_cast<double>(MaxCellsPerSide)));
    cellWidth_ = width / columns_;
    cellHeight_ = height / rows_;

    // Two passes: how many entities each cell holds, then the entities.
    cellStart_.assign(std::size_t(columns_) * rows_ + 1, 0);
    const auto eachCell = [this](const CellRange& range, auto&& take) {
        for (std::uint32_t row = range.firstRow; row <= range.lastRow; ++row) {
            for (std::uint32_t column = range.firstColumn; column <= range.lastColumn; ++column)
                take(std::size_t(row) * columns_ + column);
        }
    };
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        if (boxes_[i].Empty())
            continue;
        const CellRange range = CellsOf(boxes_[i]);
        if (range.Count() > MaxCellsPerEntity) {
            wide_.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        // Counting into cell + 1 means that, after the running sum below, cellStart_[c] is where
        // cell c's members begin and cellStart_[c + 1] is where they end.
        eachCell(range, [this](std::size_t cell) { ++cellStart_[cell + 1]; });
    }
    for (std::size_t cell = 1; cell < cellStart_.size(); ++cell)
        cellStart_[cell] += cellStart_[cell - 1];
    members_.resize(cellStart_.back());
    // filled is each cell's next free slot. This pass must skip exactly the entities the counting
    // pass skipped, or the slots would not line up with the counts.
    std::vector<std::uint32_t> filled(cellStart_.begin(), cellStart_.end() - 1);
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        if (boxes_[i].Empty())
            continue;
        const CellRange range = CellsOf(boxes_[i]);
        if (range.Count() > MaxCellsPerEntity)
            continue;
        eachCell(range, [&](std::size_t cell) {
            members_[filled[cell]++] = static_cast<std::uint32_t>(i);
        });
    }
}

const SpatialIndex& FittingIndex(const sim::Drawing& drawing, const SpatialIndex* index,
                                 std::optional<SpatialIndex>& own) {
    if (index != nullptr && index->Fits(drawing))
        return *index;
    return own.emplace(drawing);
}

bool SpatialIndex::Fits(const sim::Drawing& drawing) const {
    return &drawing == drawing_ && drawing.modelSpaceActive == modelSpace_ &&
           drawing.undo.Changes() == changes_ && drawing.ActiveSpace().size() == entities_.size();
}

SpatialIndex::CellRange SpatialIndex::CellsOf(const Box& box) const {
    return {CellOf(box.left - extents_.left, cellWidth_, columns_),
            CellOf(box.right - extents_.left, cellWidth_, columns_),
            CellOf(box.bottom - extents_.bottom, cellHeight_, rows_),
            CellOf(box.top - extents_.bottom, cellHeight_, rows_)};
}

void SpatialIndex::Find(const Box& area, std::vector<std::uint32_t>& found) const {
    found.clear();
    if (area.Empty() || extents_.Empty())
        return;
    const auto touches = [&area](const Box& box) {
        return box.left <= area.right && area.left <= box.right && box.bottom <= area.top &&
               area.bottom <= box.top;
    };
    if (!touches(extents_))
        return;
    // When the area covers the whole extents, every entity with a box is returned, already in
    // order, without touching the grid.
    if (area.Contains(extents_)) {  // everything: no need to ask the grid
        for (std::size_t i = 0; i < boxes_.size(); ++i) {
            if (!boxes_[i].Empty())
                found.push_back(static_cast<std::uint32_t>(i));
        }
        return;
    }
    // An entity over several cells is met in each of them: the marks, one bit per entity, take
    // it once and give the entities back in drawing order.
    std::vector<std::uint64_t> marks((boxes_.size() + 63) / 64, 0);
    const auto mark = [&](std::uint32_t i) {
        // Cells are coarser than the area, so a cell can list entities the area misses; each box
        // is tested against the area itself.
        if (touches(boxes_[i]))
            marks[i / 64] |= std::uint64_t{1} << (i % 64);
    };
    // A cell's index is row * columns_ + column, so the cells of one row between the first and
    // last column are adjacent in members_ and form one range.
    const CellRange range = CellsOf(area);
    for (std::uint32_t row = range.firstRow; row <= range.lastRow; ++row) {
        const std::size_t rowStart = std::size_t(row) * columns_;
        const auto first = members_.begin() + cellStart_[rowStart + range.firstColumn];
        const auto last = members_.begin() + cellStart_[rowStart + range.lastColumn + 1];
        for (auto member = first; member != last; ++member)
            mark(*member);
    }
    for (const std::uint32_t i : wide_)
        mark(i);
    for (std::size_t word = 0; word < marks.size(); ++word) {
        // bits &= bits - 1 clears the lowest set bit, and countr_zero gives its position, so
        // indices come out in ascending order, each once.
        for (std::uint64_t bits = marks[word]; bits != 0; bits &= bits - 1)
            found.push_back(static_cast<std::uint32_t>(word * 64 + std::countr_zero(bits)));
    }
}

}  // namespace navisaz::drawing
