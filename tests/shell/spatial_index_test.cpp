// The spatial index of the drawing window: it finds what a search of every entity finds, in
// drawing order, and knows when the drawing has changed under it.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "shell/drawing/entity_extents.h"
#include "shell/drawing/spatial_index.h"
#include "sim/sim_objects.h"

namespace navisaz::drawing {
namespace {

using sim::EntityKind;

// Every entity whose box touches area, edges included, by a look at each one.
std::vector<std::uint32_t> FoundOneByOne(const sim::Drawing& drawing, const Box& area) {
    std::vector<std::uint32_t> found;
    // Positions are counted in whichever space is active, and the loop visits them in order, so
    // the result is ascending and in drawing order.
    const auto& space = drawing.ActiveSpace();
    for (std::size_t i = 0; i < space.size(); ++i) {
        const Box box = WorldBox(drawing, *space[i]);
        // The overlap test uses closed intervals on both axes, so a box that only shares an edge
        // or a corner with area counts as touching it; an entity whose box is empty is never
        // found, whatever the area.
        if (!box.Empty() && box.left <= area.right && area.left <= box.right &&
            box.bottom <= area.top && area.bottom <= box.top)
            found.push_back(static_cast<std::uint32_t>(i));
    }
    return found;
}

// Many small entities of every shape, a few that reach across most of the drawing, points, and
// entities that lie nowhere.
std::unique_ptr<sim::Drawing> Scattered(unsigned seed) {
    // The same seed always builds the same drawing, so a seed printed in a failure message is
    // enough to rebuild the case.
    auto drawing = std::make_unique<sim::Drawing>();
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> at(-500, 1500), size(0, 8);
    // Entities cycle by i % 7: 0 texts, 1 circles, 2 points, 3 and 4 short polylines, and 5 and 6
    // short horizontal lines, apart from the two exceptions below.
    for (int i = 0; i < 3000; ++i) {
        // Halving y puts the scatter at -250 to 750, so the drawing is twice as wide as it is
        // tall.
        const double x = at(random), y = at(random) / 2;
        switch (i % 7) {
            case 0: {
                auto t = drawing->AddEntity(drawing->modelSpace, EntityKind::Text);
                t->text = u"شماره";
                t->insertion = {x, y, 0};
                t->height = size(random) + 0.1;
                break;
            }
            case 1: {
                auto c = drawing->AddEntity(drawing->modelSpace, EntityKind::Circle);
                c->points = {{x, y, 0}};
                c->radius = size(random);
                break;
            }
            case 2: {
                auto p = drawing->AddEntity(drawing->modelSpace, EntityKind::Point);
                p->points = {{x, y, 0}};
                break;
            }
            case 3:
                // This needs i % 7 == 3 as well, so only i ≡ 3 mod 2100 qualifies; of 3000
                // entities that is i = 3 and i = 2103, two long lines.
                if (i % 300 == 3) {  // a long line across the drawing
                    auto l = drawing->AddEntity(drawing->modelSpace, EntityKind::Line);
                    // Running from x = -500 to 1500 and from y to -y, this line spans the full
                    // width and slants unless y is near zero, so its box is large and tall.
                    l->points = {{-500, y, 0}, {1500, -y, 0}};
                    break;
                }
                // Every other case-3 entity falls through and becomes a short polyline.
                [[fallthrough]];
            case 4: {
                auto l = drawing->AddEntity(drawing->modelSpace, EntityKind::LwPolyline);
                l->points = {{x, y, 0}, {x + size(random), y + size(random), 0}};
                break;
            }
            case 5:
                if (i % 500 == 5) {  // nothing to show where it is
                    // This needs i % 7 == 5 too, so only i = 5 hits it. Its box is empty and
                    // FoundOneByOne never reports it, yet the index must still count it, as the
                    // size check below requires.
                    drawing->AddEntity(drawing->modelSpace, EntityKind::LwPolyline);
                    break;
                }
                [[fallthrough]];
            default: {
                auto l = drawing->AddEntity(drawing->modelSpace, EntityKind::Line);
                l->points = {{x, y, 0}, {x - size(random), y, 0}};
            }
        }
    }
    return drawing;
}

TEST(SpatialIndex, FindsWhatALookAtEveryEntityFindsInDrawingOrder) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        const auto drawing = Scattered(seed);
        const SpatialIndex index(*drawing);
        // The index holds one slot per model-space entity, including ones that lie nowhere.
        ASSERT_EQ(index.size(), drawing->modelSpace.size());
        const Box whole = index.Extents();
        std::mt19937 random(seed);
        // Query corners reach 200 units past the drawing on each side, so some areas straddle its
        // edge or miss it entirely.
        std::uniform_real_distribution<double> at(-700, 1700), size(0, 400);
        std::vector<Box> areas = {
            whole,                                                    // everything
            whole.Grown(100),                                         // more than everything
            Box{2000, 2000, 2100, 2100},                              // beyond the drawing
            Box{whole.left, whole.bottom, whole.left, whole.bottom},  // a corner only
            Box{100, -1e9, 100.5, 1e9},                               // a thin strip across it
            Box{},                                                    // nowhere
        };
        for (int i = 0; i < 200; ++i) {
            const double x = at(random), y = at(random) / 2, extent = size(random);
            // Dividing the height by 1 to 5 gives flat areas too; for i = 3 an extent of 200
            // yields a 200 by 50 box.
            areas.push_back(Box{x, y, x + extent, y + extent / (1 + i % 5)});
        }
        // The same vector is reused for every query, so the whole-vector comparison requires Find
        // to replace its contents rather than append to them.
        std::vector<std::uint32_t> found;
        for (const Box& area : areas) {
            index.Find(area, found);
            // The comparison is ordered, so the index must return positions ascending, exactly as
            // the one-by-one scan does.
            EXPECT_EQ(found, FoundOneByOne(*drawing, area))
                << "seed " << seed << ", area " << area.left << " " << area.bottom << " "
                << area.right << " " << area.top;
        }
    }
}

TEST(SpatialIndex, KnowsWhenTheDrawingHasChangedUnderIt) {
    const auto drawing = Scattered(4);
    sim::Drawing other;
    const struct {
        const char* what;
        std::function<void(sim::Drawing&)> change;
        bool fits;
    } cases[] = {
        {"nothing", [](sim::Drawing&) {}, true},
        {"an entity added",
         [](sim::Drawing& d) {
             d.AddEntity(d.modelSpace, EntityKind::Point)->points = {{0, 0, 0}};
         },
         false},
        {"an entity about to move",
         [](sim::Drawing& d) {
             // The entity is registered with the undo record before its points change, and the
             // index built beforehand is expected no longer to fit.
             d.undo.Changing(d.modelSpace[10]);
             d.modelSpace[10]->points = {{9000, 9000, 0}};
         },
         false},
        {"an entity erased", [](sim::Drawing& d) { d.Erase(d.modelSpace[20].get()); }, false},
        {"paper space shown", [](sim::Drawing& d) { d.modelSpaceActive = false; }, false},
        {"a step undone",
         [](sim::Drawing& d) {
             // Closing the step that holds the earlier cases' changes and then undoing it also
             // counts as a change under the index.
             d.undo.EndStep(d);
             d.undo.Undo(d);
         },
         false},
    };
    for (const auto& c : cases) {
        // The index is rebuilt for each case from the drawing as it stands. Changes pile up across
        // cases, since only modelSpaceActive is restored afterwards.
        const SpatialIndex index(*drawing);
        c.change(*drawing);
        EXPECT_EQ(index.Fits(*drawing), c.fits) << c.what;
        // An index never fits a different drawing, even an untouched one.
        EXPECT_FALSE(index.Fits(other)) << c.what;
        std::optional<SpatialIndex> own;
        // FittingIndex hands back either the given index or one it builds into own; either way the
        // result must fit.
        EXPECT_TRUE(FittingIndex(*drawing, &index, own).Fits(*drawing)) << c.what;
        // A fresh index is built exactly when the given one is stale.
        EXPECT_EQ(own.has_value(), !c.fits) << c.what;
        // This undoes the paper-space case so that later cases index model space again.
        drawing->modelSpaceActive = true;
    }
    // A drawing made where another was is another drawing all the same.
    const SpatialIndex* stale = nullptr;
    std::optional<SpatialIndex> index;
    // Each pass makes a new drawing in the same scope, so the second may occupy the first one's
    // storage; the index built on the first must still refuse it.
    for (int i = 0; i < 2; ++i) {
        sim::Drawing again;
        again.AddEntity(again.modelSpace, EntityKind::Point)->points = {{1, 2, 0}};
        if (stale != nullptr) {
            // The check runs before emplace replaces the old index, while stale still points at
            // it.
            EXPECT_FALSE(stale->Fits(again));
        }
        index.emplace(again);
        stale = &*index;
    }
}

}  // namespace
}  // namespace navisaz::drawing
