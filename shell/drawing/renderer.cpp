#include "shell/drawing/renderer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainterPath>
#include <cmath>
#include <numbers>
#include <optional>
#include <unordered_map>

#include "contract/names.h"
#include "contract/text_alignment.h"
#include "dxf/unmodelled_texts.h"
#include "engine/codepage.h"
#include "engine/glyph_fonts.h"
#include "shell/drawing/hatch_patterns.h"
#include "sim/sim_objects.h"

namespace navisaz::drawing {

namespace {

using sim::EntityKind;

constexpr double RadiansToDegrees = 180.0 / std::numbers::pi;
constexpr int PointMarkPixels = 3;
constexpr double MinTextPixels = 1.5;  // a lower text is a dot where it stands
constexpr double ArrowPixels = 10;
constexpr int MaxBlockDepth = 8;                // blocks inside blocks inside ...
constexpr std::size_t MaxHatchStrokes = 20000;  // a finer pattern is shown as a tint
constexpr double MinPatternSpacingPixels = 2;
constexpr double DotPixels = 2;

// Our own hatch patterns, from the support tree beside the program.
const std::vector<HatchPattern>& Patterns() {
    static const std::vector<HatchPattern> patterns = [] {
        const QString path =
            QCoreApplication::applicationDirPath() + "/CADSupport/Patterns/navisaz.pat";
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning("Navisaz: no hatch patterns (%s cannot be read)", qPrintable(path));
            return std::vector<HatchPattern>{};
        }
        try {
            return ParsePatFile(file.readAll().toStdString());
        } catch (const std::exception& error) {
            qWarning("Navisaz: %s, %s", qPrintable(path), error.what());
            return std::vector<HatchPattern>{};
        }
    }();
    return patterns;
}

// The texts of the drawing's file the host does not model, read again only when the file, the
// space shown or the entities in it change.
const std::vector<sim::EntityData>& UnmodelledTextsOf(const sim::Drawing& drawing) {
    struct Read {
        std::weak_ptr<const sim::Preserved> file;
        bool modelSpace = true;
        std::size_t entities = 0;
        std::vector<sim::EntityData> texts;
    };
    static Read last;
    if (last.file.lock() != drawing.preserved || last.modelSpace != drawing.modelSpaceActive ||
        last.entities != drawing.ActiveSpace().size()) {
        last = {drawing.preserved, drawing.modelSpaceActive, drawing.ActiveSpace().size(),
                dxf::UnmodelledTexts(drawing)};
    }
    return last.texts;
}

// The pattern's lines lie far enough apart on the screen to be drawn one by one.
bool DrawnLineByLine(const HatchPattern& pattern, double scale, double pixelsPerUnit) {
    for (const PatternLine& line : pattern.lines) {
        if (line.delta.y != 0 &&
            std::fabs(line.delta.y) * scale * pixelsPerUnit < MinPatternSpacingPixels)
            return false;
    }
    return true;
}

constexpr std::int32_t BackwardFlag = 2, UpsideDownFlag = 4;  // of a style's generation flags

// How a text of the style is read back when its font holds glyph codes; none for a font of
// ordinary characters.
GlyphDecoder GlyphDecoderOf(const sim::TextStyleData* style) {
    if (style == nullptr)
        return nullptr;
    const FontFileKind font = KindOfStyleFont(style->fontFile, style->typeface);
    return font.kind == FontKind::Glyph ? RowOf(font.glyph).decode : nullptr;
}

// The kinds drawn as lines of their line type; texts, hatches, points and leaders are not.
bool DrawnWithLinetype(EntityKind kind) {
    return kind == EntityKind::Line || kind == EntityKind::LwPolyline || kind == EntityKind::Circle;
}

// Whether the host leaves an entity out of the picture: invisible, or on a layer that is off or
// frozen. A part of a block on layer 0 stands on the reference's layer; a reference on a layer
// that is off still shows its parts on other layers, one on a frozen layer shows nothing.
bool HiddenInPicture(const sim::Drawing& drawing, const sim::EntityData& e,
                     const BlockContext& outer, bool insideBlock) {
    if (e.invisible)
        return true;
    const std::u16string& layerName = insideBlock && e.layer == u"0" ? outer.layer : e.layer;
    const sim::LayerData* layer = drawing.FindLayer(layerName);
    if (layer == nullptr)
        return false;
    return layer->frozen || (layer->off && e.kind != EntityKind::Insert);
}

bool IsShx(const std::u16string& file) {
    return FoldCase(file).find(u".SHX") != std::u16string::npos ||
           file.find(u'.') == std::u16string::npos;
}

// A Persian-capable family for texts whose own font is not on this system.
const QString& PersianFamily() {
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const char* candidate : {"Tahoma", "Vazirmatn", "Nazli", "Roya", "DejaVu Sans"}) {
            if (families.contains(candidate))
                return QString(candidate);
        }
        return QString();
    }();
    return family;
}

// The font family a text style draws with.
QString StyleFamily(const sim::TextStyleData* style) {
    if (style == nullptr || GlyphDecoderOf(style) != nullptr)
        return PersianFamily();
    if (!style->typeface.empty())
        return QString::fromStdU16String(style->typeface);
    if (!IsShx(style->fontFile)) {
        QString file = QString::fromStdU16String(style->fontFile);
        return file.left(file.lastIndexOf('.'));  // "arial.ttf" → "arial"
    }
    return PersianFamily();
}

// What covers no more than a pixel on the screen, set straight into an image of the view's size
// rather than painted one by one: a dot each, a point entity its mark. At a whole map's scale
// that is most of the drawing.
class Dots {
  public:
    explicit Dots(QSize size) : image_(size, QImage::Format_ARGB32_Premultiplied) {
        image_.fill(Qt::transparent);
        pixels_ = reinterpret_cast<QRgb*>(image_.bits());
        stride_ = image_.bytesPerLine() / static_cast<int>(sizeof(QRgb));
        width_ = image_.width();
        height_ = image_.height();
    }
    void Dot(PlanePoint at, QRgb color) { Set(Pixel(at.x), Pixel(at.y), color); }
    void Mark(PlanePoint at, QRgb color) {
        const int x = Pixel(at.x), y = Pixel(at.y);
        for (int d = -PointMarkPixels; d <= PointMarkPixels; ++d) {
            Set(x + d, y, color);
            Set(x, y + d, color);
        }
    }
    const QImage& image() const { return image_; }

  private:
    static int Pixel(double at) {
        return at > -1e6 && at < 1e6 ? static_cast<int>(std::floor(at)) : -1;
    }
    void Set(int x, int y, QRgb color) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_)
            pixels_[y * stride_ + x] = color;
    }

    QImage image_;
    QRgb* pixels_;
    int stride_, width_, height_;
};

// The colours of dots, worked out once a frame per layer and per colour number.
class DotColors {
  public:
    DotColors(const sim::Drawing& drawing, const SpatialIndex& index)
        : drawing_(drawing), index_(index), byLayer_(index.Layers()) {}
    QRgb Of(const Glance& glance) {
        std::optional<QRgb>& known =
            glance.color == ColorByLayer ? byLayer_[glance.layer] : byNumber_[glance.color];
        if (!known) {
            sim::EntityData probe;
            probe.color = glance.color;
            probe.layer = index_.LayerName(glance.layer);
            known = EntityColor(drawing_, probe).rgba();
        }
        return *known;
    }

  private:
    const sim::Drawing& drawing_;
    const SpatialIndex& index_;
    std::vector<std::optional<QRgb>> byLayer_;
    std::unordered_map<std::int32_t, std::optional<QRgb>> byNumber_;
};

// Sets a dot for an entity that covers no more than a pixel (a text too low to read, anything
// else by its box; a point entity always has its mark) and tells whether it did.
bool DrawnAsDot(const Glance& glance, const Box& box, const Affine& toScreen, double pixelsPerUnit,
                Dots& dots, DotColors& colors) {
    switch (glance.kind) {
        case EntityKind::Point:
            if (!glance.anchored)
                return false;
            dots.Mark(toScreen.Map(glance.anchor), colors.Of(glance));
            return true;
        case EntityKind::Text:
        case EntityKind::MText:
            if (glance.textHeight * pixelsPerUnit >= MinTextPixels)
                return false;
            break;
        case EntityKind::Insert:
            return false;  // its blocks may reach beyond its box: the painting sees to it
        default:
            if (box.Width() * pixelsPerUnit > 1 || box.Height() * pixelsPerUnit > 1)
                return false;
    }
    dots.Dot(toScreen.Map(glance.anchor), colors.Of(glance));
    return true;
}

}  // namespace

QColor AciColor(std::int32_t color) {
    static const QColor basic[] = {Qt::black,
                                   QColor(255, 0, 0),
                                   QColor(255, 255, 0),
                                   QColor(0, 255, 0),
                                   QColor(0, 255, 255),
                                   QColor(0, 0, 255),
                                   QColor(255, 0, 255),
                                   Qt::black,
                                   QColor(128, 128, 128),
                                   QColor(192, 192, 192)};
    if (color >= 1 && color <= 9)
        return basic[color];
    if (color >= 250 && color <= 255) {
        const int grey = 51 + (color - 250) * 40;
        return QColor(grey, grey, grey);
    }
    if (color >= 10 && color <= 249) {
        // The colour wheel: 24 hues of 10 shades each.
        const int hue = ((color - 10) / 10) * 15;
        const int shade = (color - 10) % 10;
        const int value = 255 - (shade / 2) * 40;
        const int saturation = (shade % 2 == 0) ? 255 : 128;
        return QColor::fromHsv(hue % 360, saturation, std::max(value, 60));
    }
    return Qt::black;
}

std::int32_t ResolvedColor(const sim::Drawing& drawing, const sim::EntityData& entity,
                           const BlockContext& outer, bool insideBlock) {
    if (entity.color == ColorByBlock)
        return insideBlock ? outer.color : 7;
    if (entity.color != ColorByLayer)
        return std::abs(entity.color);
    const std::u16string& layerName =
        insideBlock && entity.layer == u"0" ? outer.layer : entity.layer;
    const auto* layer = drawing.FindLayer(layerName);
    return layer ? std::abs(layer->color) : 7;
}

std::int32_t ResolvedLineweight(const sim::Drawing& drawing, const sim::EntityData& entity,
                                const BlockContext& outer, bool insideBlock) {
    constexpr std::int32_t ByBlock = -2;
    constexpr std::int32_t Default = -3;
    std::int32_t weight = entity.lineweight;
    if (weight == ByBlock)
        weight = insideBlock ? outer.lineweight : Default;
    if (weight == sim::LineweightByLayer) {
        const std::u16string& layerName =
            insideBlock && entity.layer == u"0" ? outer.layer : entity.layer;
        const auto* layer = drawing.FindLayer(layerName);
        weight = layer ? layer->lineweight : Default;
    }
    return weight < 0 ? BlockContext::DefaultLineweight : weight;
}

const std::u16string& ResolvedLinetype(const sim::Drawing& drawing, const sim::EntityData& entity,
                                       const BlockContext& outer, bool insideBlock) {
    static const std::u16string continuous = u"Continuous";
    const std::u16string& own = entity.linetype;
    if (SameName(own, u"ByBlock"))
        return insideBlock ? outer.linetype : continuous;
    if (!SameName(own, u"ByLayer"))
        return own;
    const std::u16string& layerName =
        insideBlock && entity.layer == u"0" ? outer.layer : entity.layer;
    const auto* layer = drawing.FindLayer(layerName);
    return layer ? layer->linetype : continuous;
}

bool HasDashedLinetypes(const sim::Drawing& drawing) {
    return std::any_of(drawing.linetypes.begin(), drawing.linetypes.end(),
                       [](const sim::LinetypeData& type) { return !type.pattern.empty(); });
}

QList<qreal> LinetypeDashes(const sim::Drawing& drawing, const std::u16string& linetype,
                            double entityScale, double pixelsPerUnit, double penWidth) {
    // Shorter than this on the screen, a pattern's repeat reads as a continuous line anyway.
    constexpr double FinestRepeatPixels = 6.0;
    constexpr double DotPixels = 1.0;
    const sim::LinetypeData* type = drawing.FindLinetype(linetype);
    if (type == nullptr || type->pattern.empty())
        return {};
    const double scale = drawing.Variable(u"LTSCALE").ToDouble() * entityScale * pixelsPerUnit;
    double repeat = 0;
    for (const double length : type->pattern)
        repeat += std::abs(length) * scale;
    if (!(repeat >= FinestRepeatPixels))
        return {};
    // Dashes and gaps alternate, a dash first: a pattern that opens with a gap starts with an
    // empty dash, and neighbours of one kind join.
    QList<qreal> dashes;
    for (const double length : type->pattern) {
        const bool gap = length < 0;
        const double pixels = length == 0 ? DotPixels : std::abs(length) * scale;
        if (dashes.isEmpty() && gap)
            dashes.append(0);
        const bool gapComesNext = dashes.size() % 2 == 1;
        if (gapComesNext == gap)
            dashes.append(pixels / penWidth);
        else
            dashes.last() += pixels / penWidth;
    }
    if (dashes.size() % 2 == 1)
        dashes.append(0);
    return dashes;
}

double LineweightPixels(std::int32_t lineweight) {
    return std::max(1.0, static_cast<double>(lineweight) / BlockContext::DefaultLineweight);
}

QColor EntityColor(const sim::Drawing& drawing, const sim::EntityData& entity,
                   const BlockContext& outer, bool insideBlock) {
    QColor shown = AciColor(ResolvedColor(drawing, entity, outer, insideBlock));
    // Yellow and the light colours stand out poorly on white: darken them a little.
    if (shown.lightness() > 200)
        shown = shown.darker(150);
    return shown;
}

QString ShownText(const sim::Drawing& drawing, const sim::EntityData& text) {
    if (const GlyphDecoder decode = GlyphDecoderOf(drawing.FindTextStyle(text.style)))
        return QString::fromStdU16String(WidenBytes(CodePage::Windows1256, decode(text.text)));
    return QString::fromStdU16String(text.text);
}

std::size_t Renderer::Draw(QPainter& painter, const View& view,
                           const std::set<const sim::EntityData*>& highlighted) const {
    painter.setRenderHint(QPainter::Antialiasing, true);
    std::optional<SpatialIndex> own;
    const SpatialIndex& index = FittingIndex(drawing_, index_, own);
    Frame frame;
    frame.screen = QRectF(QPointF(0, 0), view.size);
    const Box visible =
        Box::Between(Plane(view.ToWorld(QPointF(0, 0))),
                     Plane(view.ToWorld(QPointF(view.size.width(), view.size.height()))))
            .Grown(view.unitsPerPixel);
    const Affine toScreen = view.Plain().WorldToScreen();
    Dots dots(view.size.toSize());
    DotColors colors(drawing_, index);
    std::vector<std::uint32_t> found;
    index.Find(visible, found);
    for (const std::uint32_t i : found) {
        const sim::EntityRef& e = index.Entity(i);
        const bool emphasised = !highlighted.empty() && highlighted.contains(e.get());
        if (HiddenInPicture(drawing_, *e, {}, false))
            continue;
        if (!emphasised && DrawnAsDot(index.GlanceOf(i), index.BoxOf(i), toScreen,
                                      1 / view.unitsPerPixel, dots, colors))
            continue;
        DrawEntity(painter, view, *e, QTransform(), emphasised, 0, frame);
    }
    // What the host does not model is drawn too, though nothing can pick it.
    for (const sim::EntityData& text : UnmodelledTextsOf(drawing_)) {
        if (!HiddenInPicture(drawing_, text, {}, false) &&
            WorldBox(drawing_, text).Overlaps(visible))
            DrawEntity(painter, view, text, QTransform(), false, 0, frame);
    }
    painter.save();
    painter.resetTransform();
    painter.drawImage(QPointF(0, 0), dots.image());
    painter.restore();
    return MaxBlockPartsPerFrame - frame.partsLeft;
}

void Renderer::DrawLoose(QPainter& painter, const View& view,
                         const std::vector<sim::EntityData>& entities) const {
    painter.setRenderHint(QPainter::Antialiasing, true);
    Frame frame;
    frame.screen = QRectF(QPointF(0, 0), view.size);
    for (const sim::EntityData& e : entities)
        DrawEntity(painter, view, e, QTransform(), true, 0, frame);
}

QRectF Renderer::BlockBox(const sim::BlockDefinition& block, int depth, Frame& frame) const {
    if (const auto known = frame.blockBoxes.find(&block); known != frame.blockBoxes.end())
        return known->second;
    frame.blockBoxes[&block] = QRectF();  // a block that inserts itself adds nothing more
    QRectF box;
    for (const sim::EntityRef& part : block.entities) {
        QRectF partBox = ToQt(WorldBox(drawing_, *part));
        if (part->kind == EntityKind::Insert && depth < MaxBlockDepth) {
            if (const auto* inner = drawing_.FindBlock(part->block->blockName)) {
                partBox |= ToQt(InsertPlacement(*part, *inner))
                               .mapRect(BlockBox(*inner, depth + 1, frame));
            }
        }
        box |= partBox;
    }
    frame.blockBoxes[&block] = box;
    return box;
}

void Renderer::DrawEntity(QPainter& painter, const View& view, const sim::EntityData& e,
                          const QTransform& placement, bool highlighted, int depth, Frame& frame,
                          const BlockContext& outer) const {
    if (depth > 0) {
        if (frame.partsLeft == 0)
            return;
        --frame.partsLeft;
        if (HiddenInPicture(drawing_, e, outer, true))
            return;
    }
    const QTransform toScreen = placement * view.WorldToScreen();
    const QColor color =
        highlighted ? QColor(0, 120, 255) : EntityColor(drawing_, e, outer, depth > 0);
    const double width = showLineweights_
                             ? LineweightPixels(ResolvedLineweight(drawing_, e, outer, depth > 0))
                             : 1.0;
    QPen pen(color, highlighted ? std::max(2.5, width) : width);
    const double scale = std::hypot(toScreen.m11(), toScreen.m12());  // pixels per world unit
    if (highlighted) {
        pen.setStyle(Qt::DashLine);
    } else if (hasDashes_ && DrawnWithLinetype(e.kind)) {
        const QList<qreal> dashes =
            LinetypeDashes(drawing_, ResolvedLinetype(drawing_, e, outer, depth > 0),
                           e.linetypeScale, scale, pen.widthF());
        if (!dashes.isEmpty()) {
            pen.setCapStyle(Qt::FlatCap);
            pen.setDashPattern(dashes);
        }
    }
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const auto screen = [&toScreen](const Point3& p) { return toScreen.map(QPointF(p.x, p.y)); };
    switch (e.kind) {
        case EntityKind::Line:
            if (e.points.size() >= 2)
                painter.drawLine(screen(e.points[0]), screen(e.points[1]));
            break;
        case EntityKind::LwPolyline: {
            QPolygonF polygon;
            for (const Point3& p : e.points)
                polygon << screen(p);
            const bool varying =
                std::any_of(e.widths->startWidths.begin(), e.widths->startWidths.end(),
                            [](double w) { return w > 0; }) ||
                std::any_of(e.widths->endWidths.begin(), e.widths->endWidths.end(),
                            [](double w) { return w > 0; });
            if (varying) {
                // Each segment as wide as the mean of its start and end widths.
                const std::size_t segments = polygon.size() - (e.closed ? 0 : 1);
                for (std::size_t i = 0; i < segments && polygon.size() > 1; ++i) {
                    const double start =
                        i < e.widths->startWidths.size() ? e.widths->startWidths[i] : 0;
                    const double end = i < e.widths->endWidths.size() ? e.widths->endWidths[i] : 0;
                    QPen segment = pen;
                    segment.setWidthF(std::max(1.0, (start + end) / 2 * scale));
                    painter.setPen(segment);
                    painter.drawLine(polygon[int(i)], polygon[int((i + 1) % polygon.size())]);
                }
                break;
            }
            if (e.widths->constantWidth > 0) {
                QPen wide = pen;
                wide.setWidthF(std::max(1.0, e.widths->constantWidth * scale));
                if (pen.style() == Qt::CustomDashLine) {  // the dashes as long as before
                    QList<qreal> dashes = pen.dashPattern();
                    for (qreal& dash : dashes)
                        dash *= pen.widthF() / wide.widthF();
                    wide.setDashPattern(dashes);
                }
                painter.setPen(wide);
            }
            if (e.closed) {
                painter.drawPolygon(polygon);
            } else {
                painter.drawPolyline(polygon);
            }
            break;
        }
        case EntityKind::Circle:
            if (!e.points.empty()) {
                painter.drawEllipse(screen(e.points[0]), e.radius * scale, e.radius * scale);
            }
            break;
        case EntityKind::Point:
            if (!e.points.empty()) {
                const QPointF c = screen(e.points[0]);
                painter.drawLine(c - QPointF(PointMarkPixels, 0), c + QPointF(PointMarkPixels, 0));
                painter.drawLine(c - QPointF(0, PointMarkPixels), c + QPointF(0, PointMarkPixels));
            }
            break;
        case EntityKind::Hatch: {
            QPainterPath path;
            path.setFillRule(Qt::OddEvenFill);
            for (const auto& loop : e.hatch->loops) {
                QPolygonF polygon;
                for (const Point3& p : loop)
                    polygon << screen(p);
                path.addPolygon(polygon);
                path.closeSubpath();
            }
            const bool solid = SameName(e.hatch->patternName, u"SOLID");
            const HatchPattern* pattern =
                solid ? nullptr : FindPattern(Patterns(), Narrow(e.hatch->patternName));
            if (pattern != nullptr) {
                Box area;
                for (const auto& loop : e.hatch->loops) {
                    for (const Point3& p : loop)
                        area.Add(Plane(p));
                }
                std::vector<Stroke> strokes;
                if (DrawnLineByLine(*pattern, e.hatch->patternScale, scale) &&
                    PatternStrokes(*pattern, e.hatch->patternAngle, e.hatch->patternScale, area,
                                   MaxHatchStrokes, strokes)) {
                    painter.save();
                    painter.setClipPath(path, Qt::IntersectClip);
                    QPen dots = pen;
                    dots.setWidthF(std::max(DotPixels, pen.widthF()));
                    dots.setCapStyle(Qt::RoundCap);
                    for (const Stroke& stroke : strokes) {
                        const QPointF from = toScreen.map(ToQt(stroke.from));
                        if (stroke.from == stroke.to) {
                            painter.setPen(dots);
                            painter.drawPoint(from);
                            painter.setPen(pen);
                        } else {
                            painter.drawLine(from, toScreen.map(ToQt(stroke.to)));
                        }
                    }
                    painter.restore();
                    break;
                }
            }
            // A pattern too fine to draw line by line is a tint; one we lack, a plain hatching.
            QColor fill = color;
            if (!solid)
                fill.setAlpha(pattern != nullptr ? 60 : 110);
            painter.setPen(Qt::NoPen);
            painter.setBrush(solid || pattern != nullptr ? QBrush(fill)
                                                         : QBrush(fill, Qt::BDiagPattern));
            painter.drawPath(path);
            break;
        }
        case EntityKind::Leader: {
            QPolygonF polygon;
            for (const Point3& p : e.points)
                polygon << screen(p);
            painter.drawPolyline(polygon);
            if (polygon.size() >= 2 && sim::HasArrowhead(e.leaderType)) {
                const QPointF tip = polygon[0];
                QPointF direction = polygon[1] - tip;
                const double length = std::hypot(direction.x(), direction.y());
                if (length > 0) {
                    direction /= length;
                    const QPointF side(-direction.y(), direction.x());
                    const QPointF back = tip + direction * ArrowPixels;
                    painter.setBrush(color);
                    painter.drawPolygon(QPolygonF() << tip << back + side * ArrowPixels / 3
                                                    << back - side * ArrowPixels / 3);
                }
            }
            break;
        }
        case EntityKind::Insert: {
            const auto* block = drawing_.FindBlock(e.block->blockName);
            if (block == nullptr || depth >= MaxBlockDepth)
                break;
            const QTransform blockPlacement = ToQt(InsertPlacement(e, *block)) * placement;
            // Off the screen, nothing to draw; smaller than a pixel, a dot stands for it.
            const QRectF onScreen = (blockPlacement * view.WorldToScreen())
                                        .mapRect(BlockBox(*block, depth, frame))
                                        .adjusted(-1, -1, 1, 1);
            if (!onScreen.intersects(frame.screen))
                break;
            if (onScreen.width() < 3 && onScreen.height() < 3) {
                painter.drawPoint(onScreen.center());
                break;
            }
            const QTransform& t = blockPlacement;
            if (!frame.drawn.insert({block, {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()}})
                     .second) {
                break;  // already drawn there in this frame
            }
            // The parts take this reference's colour and layer where they say ByBlock or layer 0.
            const BlockContext inner{ResolvedColor(drawing_, e, outer, depth > 0),
                                     depth > 0 && e.layer == u"0" ? outer.layer : e.layer,
                                     ResolvedLineweight(drawing_, e, outer, depth > 0),
                                     ResolvedLinetype(drawing_, e, outer, depth > 0)};
            for (const sim::EntityRef& part : block->entities) {
                if (frame.partsLeft == 0)
                    break;
                DrawEntity(painter, view, *part, blockPlacement, highlighted, depth + 1, frame,
                           inner);
            }
            break;
        }
        case EntityKind::Text:
        case EntityKind::MText: {
            const double pixels = e.height * scale;
            if (pixels < MinTextPixels) {  // too small to read: a dot where the text is
                painter.drawPoint(screen(e.insertion));
                break;
            }
            const auto* style = drawing_.FindTextStyle(e.style);
            const std::pair<QString, int> fontKey{
                StyleFamily(style), std::max(1, static_cast<int>(std::lround(pixels)))};
            auto known = frame.fonts.find(fontKey);
            if (known == frame.fonts.end()) {
                QFont font(fontKey.first);
                font.setPixelSize(fontKey.second);
                known = frame.fonts.emplace(fontKey, std::pair{font, QFontMetricsF(font)}).first;
            }
            painter.setFont(known->second.first);
            const QFontMetricsF& metrics = known->second.second;
            painter.save();
            painter.translate(screen(e.insertion));
            painter.rotate(-(e.rotation + std::atan2(placement.m12(), placement.m11())) *
                           RadiansToDegrees);
            if (e.kind == EntityKind::Text) {
                const QString shown = ShownText(drawing_, e);
                const double width = metrics.horizontalAdvance(shown);
                // The text spans the length the host gives it (its box, what a conversion
                // measures to move it), whatever our font's letters measure.
                const double hostWidth = static_cast<double>(e.text.size()) * pixels *
                                         sim::CharacterWidthInHeights *
                                         (style ? style->widthFactor : 1.0);
                if (width > 0 && hostWidth > 0)
                    painter.scale(hostWidth / width, 1);
                double x = 0, y = 0;
                const AlignmentRow& alignment = AlignmentOf(e.alignment);
                if (alignment.horizontal == HorizontalPlacement::Center)
                    x = -width / 2;
                if (alignment.horizontal == HorizontalPlacement::Right)
                    x = -width;
                if (alignment.vertical == VerticalPlacement::Top)
                    y = metrics.capHeight();
                if (alignment.vertical == VerticalPlacement::Middle)
                    y = metrics.capHeight() / 2;
                // Backward (the text's flag or its style's) the host draws the text mirrored,
                // reaching to the other side of its insertion point; upside down, mirrored top
                // to bottom. The glyph fonts' shapes are drawn mirrored so that a backward text
                // reads right: their decoded text keeps its letters and only takes the mirrored
                // place.
                const std::int32_t styleFlags = style ? style->generationFlag : 0;
                const bool backward = e.backward || (styleFlags & BackwardFlag) != 0;
                const bool upsideDown = e.upsideDown || (styleFlags & UpsideDownFlag) != 0;
                const bool glyphs = GlyphDecoderOf(style) != nullptr;
                if (upsideDown)
                    painter.scale(1, -1);
                if (backward && !glyphs)
                    painter.scale(-1, 1);
                else if (backward)
                    x = -x - width;
                painter.drawText(QPointF(x, y), shown);
            } else {
                double y = metrics.ascent();
                const double wrap = e.width * scale;
                for (const std::u16string& lineText : MTextLines(e.text)) {
                    const QString paragraph = QString::fromStdU16String(lineText);
                    // Lines break at blanks where the text is wider than the multi-line text.
                    QString line;
                    for (const QString& word : paragraph.split(' ')) {
                        const QString candidate = line.isEmpty() ? word : line + ' ' + word;
                        if (wrap > 0 && !line.isEmpty() &&
                            metrics.horizontalAdvance(candidate) > wrap) {
                            painter.drawText(QPointF(0, y), line);
                            y += pixels * LineSpacingInHeights;
                            line = word;
                        } else {
                            line = candidate;
                        }
                    }
                    painter.drawText(QPointF(0, y), line);
                    y += pixels * LineSpacingInHeights;
                }
            }
            painter.restore();
            break;
        }
    }
}

}  // namespace navisaz::drawing
