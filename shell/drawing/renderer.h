#pragma once

// Draws a drawing of the substitute host with QPainter: what the user of the drawing window sees
// of model space or paper space, as the real host would show it.

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>
#include <QTransform>
#include <array>
#include <map>
#include <set>

#include "shell/drawing/entity_extents.h"
#include "shell/drawing/spatial_index.h"
#include "shell/drawing/view.h"
#include "sim/drawing.h"

namespace navisaz::drawing {

// What the parts of a block take from the reference that shows them: its colour for ByBlock, and
// its layer for the parts on layer 0. Outside blocks, ByBlock is white (drawn black).
struct BlockContext {
    std::int32_t color = 7;
    std::u16string layer = u"0";
    std::int32_t lineweight = DefaultLineweight;
    std::u16string linetype = u"Continuous";

    static constexpr std::int32_t DefaultLineweight = 25;  // hundredths of a millimetre
};

// The colour number an entity is drawn in: its own, its layer's for ByLayer, the reference's for
// ByBlock; a layer that is off (negative colour) keeps its colour.
std::int32_t ResolvedColor(const sim::Drawing& drawing, const sim::EntityData& entity,
                           const BlockContext& outer = {}, bool insideBlock = false);
// The line weight an entity is drawn with, in hundredths of a millimetre, resolved as its colour
// is; the default weight where the file says Default.
std::int32_t ResolvedLineweight(const sim::Drawing& drawing, const sim::EntityData& entity,
                                const BlockContext& outer = {}, bool insideBlock = false);
// The name of the line type an entity is drawn with, resolved as its colour is.
const std::u16string& ResolvedLinetype(const sim::Drawing& drawing, const sim::EntityData& entity,
                                       const BlockContext& outer = {}, bool insideBlock = false);
bool HasDashedLinetypes(const sim::Drawing& drawing);
// A line type's dashes on the screen, for a pen pattern in pen widths (dash, gap, dash, ...):
// the pattern's lengths times the drawing's LTSCALE and the entity's own scale, at pixelsPerUnit.
// Empty, to draw the line whole, for a continuous line type, one the drawing lacks, and one whose
// pattern would come out finer than the screen can show, as CAD programs draw those.
QList<qreal> LinetypeDashes(const sim::Drawing& drawing, const std::u16string& linetype,
                            double entityScale, double pixelsPerUnit, double penWidth);
// The width on the screen of a line weight, as CAD programs show weights: the default weight and
// thinner ones one pixel, thicker ones wider in proportion.
double LineweightPixels(std::int32_t lineweight);

// The colour the host draws an entity in.
QColor EntityColor(const sim::Drawing& drawing, const sim::EntityData& entity,
                   const BlockContext& outer = {}, bool insideBlock = false);
// The colour of an AutoCAD colour number (1 red, 2 yellow, ..., 7 drawn black on white).
QColor AciColor(std::int32_t color);

// The text a text entity shows: glyph codes of the Naskh, Shiraz2 and IPT fonts decoded to
// Persian, anything else as it is.
QString ShownText(const sim::Drawing& drawing, const sim::EntityData& text);

class Renderer {
  public:
    // The index, where given and still true to the drawing, saves working out every entity's box
    // again; without it the renderer makes its own.
    explicit Renderer(const sim::Drawing& drawing, const SpatialIndex* index = nullptr)
        : drawing_(drawing), index_(index), hasDashes_(HasDashedLinetypes(drawing)) {}
    // Lines drawn as wide as their line weights (off: every line one pixel wide).
    Renderer& ShowingLineweights(bool shown) {
        showLineweights_ = shown;
        return *this;
    }
    // Draws the active space onto painter in view; highlighted entities are drawn emphasised.
    // Only what lies in the view is looked at; what covers no more than a pixel is a dot (a
    // point entity its mark), set straight into the picture. Returns how many parts of blocks
    // were drawn: the work inside blocks is bounded per frame, however deep and wide blocks
    // insert each other.
    std::size_t Draw(QPainter& painter, const View& view,
                     const std::set<const sim::EntityData*>& highlighted = {}) const;
    static constexpr std::size_t MaxBlockPartsPerFrame = 50000;
    // Draws entities that are not in the drawing (what a command is about to add), emphasised.
    void DrawLoose(QPainter& painter, const View& view,
                   const std::vector<sim::EntityData>& entities) const;

  private:
    // What one frame's drawing keeps: the screen, the block parts it may still draw, and each
    // block's box, worked out once.
    struct Frame {
        QRectF screen;
        std::size_t partsLeft = MaxBlockPartsPerFrame;
        std::map<const sim::BlockDefinition*, QRectF> blockBoxes;
        // Blocks drawn, with where: the same block in the same place is drawn once.
        std::set<std::pair<const sim::BlockDefinition*, std::array<qreal, 6>>> drawn;
        // The fonts of the texts drawn, by family and pixel size, with their metrics.
        std::map<std::pair<QString, int>, std::pair<QFont, QFontMetricsF>> fonts;
    };
    void DrawEntity(QPainter& painter, const View& view, const sim::EntityData& entity,
                    const QTransform& placement, bool highlighted, int depth, Frame& frame,
                    const BlockContext& outer = {}) const;
    // A block's box in its own coordinates, blocks inside it included: what painting a reference
    // to it may cover. Entities of no size add nothing.
    QRectF BlockBox(const sim::BlockDefinition& block, int depth, Frame& frame) const;

    const sim::Drawing& drawing_;
    const SpatialIndex* index_;
    bool hasDashes_;  // whether any line type of the drawing has dashes to draw
    bool showLineweights_ = false;
};

}  // namespace navisaz::drawing
