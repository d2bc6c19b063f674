/*
 * Implements the tacad adapter. Create attaches to the first running host the locator finds,
 * caches the active drawing's objects, and sets up the Persian and Romanc text styles, with most
 * set-up steps catching their own failures. Commands then call the wrappers. These either work
 * through the cached typed objects (texts, labels, leaders, layers, selection sets) or type
 * command-line macros into the host with SendCommand. Connect and RefreshDocument must fill the
 * cache first, because an empty HostRef throws HostError when used. Every 8-bit program string
 * passes through ToHost and the platform's code page before it reaches the host.
 */
#include "adapter/cadole.h"

#include <cmath>
#include <numbers>
#include <random>

#include "contract/lineweight.h"
#include "contract/names.h"
#include "contract/text_alignment.h"
#include "engine/glyph_fonts.h"
#include "engine/naskh_encoder.h"
#include "engine/typed_text.h"
#include "support/number_format.h"

namespace navisaz {

namespace {

// Connect walks this table front to back and stops at the first ProgID whose running object the
// locator returns, so an entry placed earlier wins when several releases are running.
constexpr const char16_t* ProgIdsInOrder[] = {
    u"Autocad.Application.30.1", u"Autocad.Application.30", u"Autocad.Application.29.2",
    u"Autocad.Application.29.1", u"Autocad.Application.29", u"Autocad.Application.28.2",
    u"Autocad.Application.28.1", u"Autocad.Application.28", u"Autocad.Application.27.2",
    u"Autocad.Application.27.1", u"Autocad.Application.27", u"Autocad.Application.26.2",
    u"Autocad.Application.26.1", u"Autocad.Application.26", u"Autocad.Application.25.2",
    u"Autocad.Application.25.1", u"Autocad.Application.25", u"Autocad.Application.24.2",
    u"Autocad.Application.24.1", u"Autocad.Application.24", u"Autocad.Application.23.2",
    u"Autocad.Application.23.1", u"Autocad.Application.23", u"Autocad.Application.22.2",
    u"Autocad.Application.22.1", u"Autocad.Application.22", u"Autocad.Application.21.2",
    u"Autocad.Application.21.1", u"Autocad.Application.21", u"Autocad.Application.20.2",
    u"Autocad.Application.20.1", u"Autocad.Application.20", u"Autocad.Application.19.2",
    u"Autocad.Application.19.1", u"Autocad.Application.19", u"Autocad.Application.18.2",
    u"Autocad.Application.18.1", u"Autocad.Application.18", u"Autocad.Application.17",
    u"Autocad.Application.17.2", u"Autocad.Application.16", u"Autocad.Application.15",
    u"Autocad.Application.14",   u"Autocad.Application.13", u"Autocad.Application.12",
    u"Autocad.Application.11",
};

}  // namespace

// The public view of the table above, which Connect iterates.
const std::span<const char16_t* const> HostProgIds = ProgIdsInOrder;

namespace {

// The Persian text styles every adapter makes sure of; the last is the one returned.
struct FarsiStyle {
    const char16_t* name;
    const char16_t* fontFile;
    std::int32_t generationFlag;
};

// CreateFarsiStyles adds these in array order and returns the style of the last row.
constexpr FarsiStyle FarsiStyles[] = {
    {u"naskhc", u"naskhc.shx", 2},  // backwards
    {NaskhStyle, u"naskhd.shx", 2},
};

constexpr char16_t CarriageReturn = 13;
constexpr char16_t Escape = 27;
// Six Enters answer the rest of the "-style" questions with their defaults.
constexpr const char16_t* StyleDefaults = u"      ";

// The selection set an adapter creates when the drawing has none: "NY" and a random number.
constexpr const char16_t* SelectionSetPrefix = u"NY";
// The random suffix is drawn from 0 to SelectionSetNumbers - 1, so it runs from 0 to 99998.
constexpr int SelectionSetNumbers = 99999;

// Seven spaces between the two coordinates make the host break the label into two lines.
constexpr const char16_t* LabelGap = u"       ";
// The field width given to FormatFixed for each coordinate in AddCoordinateLabel.
constexpr int LabelFieldWidth = 8;

constexpr long double TopAlignmentDrop = 0.2L;  // of the height, for the top alignments

// Counts every code unit up to U+0020 as blank, so control characters count as well as spaces.
bool IsBlank(char16_t c) {
    return c <= u' ';
}

// Returns an empty string for empty or all-blank input. AddText relies on that to reject texts
// with nothing visible.
std::u16string TrimBlanks(const std::u16string& text) {
    std::size_t first = 0;
    while (first < text.size() && IsBlank(text[first]))
        ++first;
    std::size_t last = text.size();
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

}  // namespace

std::unique_ptr<tacad> tacad::CreateBare(Platform& platform, HostLocator& locator) {
    return std::unique_ptr<tacad>(new tacad(platform, locator));
}

// Connect's own lookup and busy failures only show a message and leave Connected false. Any other
// exception from Connect passes out of Create, because Connect sits before the try.
std::unique_ptr<tacad> tacad::Create(Platform& platform, HostLocator& locator) {
    std::unique_ptr<tacad> adapter = CreateBare(platform, locator);
    adapter->Connect();
    try {
        adapter->RefreshDocument();
        adapter->CreateFarsiStyles();
        adapter->DefineTextStyle("Romanc", "romanc.shx");
    } catch (const std::exception&) {
        // Drawing set-up is best effort: the commands test what they need.
    }
    return adapter;
}

std::u16string tacad::ToHost(const std::string& text) const {
    return WidenBytes(platform_.SystemCodePage(), text);
}

// Calling it again once connected does nothing.
void tacad::Connect() {
    if (Connected) {
        return;
    }
    // Stays null unless some ProgID answers. Both the failure test and the second lookup below
    // depend on it.
    const char16_t* foundProgId = nullptr;
    for (const char16_t* progId : HostProgIds) {
        try {
            AcadApp = locator_.GetActiveObject(progId);
            foundProgId = progId;
            break;
        } catch (const HostLookupError&) {
            // Not registered or not running: the next release may be.
        }
    }
    if (foundProgId == nullptr) {
        platform_.ShowMessage(HostNotFoundMessage);
        return;
    }
    AcadApp->put_Visible(true);
    // The same ProgID is looked up a second time for the untyped handle, which CreateLayer uses
    // for calls made by name.
    AcadAppVar = std::static_pointer_cast<Dispatch>(locator_.GetActiveObject(foundProgId));
    AcadDocs = AcadApp->Documents();
    AcadPrefs = AcadApp->Preferences();
    // Reading the output preferences doubles as a test that the host takes calls. A refusal leaves
    // Connected false, although AcadApp, AcadDocs and AcadPrefs are already set.
    try {
        AcadPrefsOutput = AcadPrefs->Output();
    } catch (const HostCallRefused&) {
        platform_.ShowMessage(HostBusyMessage);
        return;
    }
    Connected = true;
}

// The order matters: AcadModelLayout comes from AcadModel. A failure at any step leaves every
// later field as it was, which can be empty or can belong to an earlier drawing.
void tacad::RefreshDocument() {
    try {
        AcadDoc = AcadApp->ActiveDocument();
        AcadModel = AcadDoc->ModelSpace();
        AcadPlot = AcadDoc->Plot();
        AcadUtil = AcadDoc->Utility();
        AcadPaper = AcadDoc->PaperSpace();
        AcadModelLayout = AcadModel->Layout();
        AcadLayouts = AcadDoc->Layouts();
        AcadActiveLayout = AcadDoc->ActiveLayout();
        AcadSelSets = AcadDoc->SelectionSets();
        AcadLayers = AcadDoc->Layers();
    } catch (const std::exception&) {
        // The fields not reached keep what they held.
    }
}

void tacad::ShowAcadWindow() {
    platform_.BringWindowToTop(AcadApp->HWND());
}

void tacad::ShowOwnWindow() {
    platform_.BringOwnWindowToTop();
}

// If the styles collection cannot be read, the message is shown and the throw below turns that
// into a null result. A failure on any row also returns null, even when earlier rows were already
// added.
std::shared_ptr<AcadTextStyle> tacad::CreateFarsiStyles() {
    std::shared_ptr<AcadTextStyles> styles;
    try {
        styles = AcadDoc->TextStyles();
    } catch (const std::exception&) {
        platform_.ShowMessage(LeaveCommandMessage);
    }
    std::shared_ptr<AcadTextStyle> result;
    try {
        if (!styles) {
            throw HostError("The drawing's text styles are not available");
        }
        for (const FarsiStyle& row : FarsiStyles) {
            std::shared_ptr<AcadTextStyle> style = styles->Add(row.name);
            style->put_fontFile(row.fontFile);
            style->put_TextGenerationFlag(row.generationFlag);
            result = style;
        }
    } catch (const std::exception&) {
        result.reset();
    }
    return result;
}

// Example: ("Romanc", "romanc.shx") sends "-style Romanc", CR, "romanc.shx", CR, six spaces and
// Escape, which closes the command after the defaults.
void tacad::DefineTextStyle(const std::string& name, const std::string& fontFile) {
    try {
        AcadDoc->SendCommand(u"-style " + ToHost(name) + CarriageReturn + ToHost(fontFile) +
                             CarriageReturn + StyleDefaults + Escape);
    } catch (const std::exception&) {
        // The style stays as it was; nothing the user must know.
    }
}

// The long double coordinates are narrowed to double, because the point variant holds doubles.
Variant tacad::MakePoint(long double x, long double y, long double z) {
    return PointVariant({static_cast<double>(x), static_cast<double>(y), static_cast<double>(z)});
}

Variant tacad::PointToVariant(const Point3& point) {
    return PointVariant(point);
}

Variant tacad::Point2dToVariant(const mcoor2d& point) {
    return PointVariant({point.x, point.y, 0});
}

// The point is in and out: it is read as the base point and then overwritten with the picked
// point. With promptFirst the prompt is printed on its own and no base point is passed. Otherwise
// the prompt goes with the base point in a single call.
void tacad::GetPoint(Point3& point, const std::string& prompt, bool promptFirst) {
    const Variant base = PointToVariant(point);
    ShowAcadWindow();
    Variant picked;
    if (promptFirst) {
        AcadUtil->Prompt(ToHost(prompt));
        picked = AcadUtil->GetPoint(Variant(), Variant());
    } else {
        picked = AcadUtil->GetPoint(base, Variant(ToHost(prompt)));
    }
    const Variant::Array& values = picked.ToArray();
    // On this throw the caller's point keeps its old value.
    if (values.size() < 3) {
        throw HostError("The host returned no point");
    }
    point = {values[0].ToDouble(), values[1].ToDouble(), values[2].ToDouble()};
}

// Brings the host window forward while the user picks. A failing selection shows the error window,
// and the set is still returned, possibly empty.
std::shared_ptr<AcadSelectionSet> tacad::SelectEntities(SelectionMode mode,
                                                        const std::string& typeName) {
    ShowAcadWindow();
    // The generator is static, so it is seeded once per process. A set is created only when the
    // drawing has none at all.
    if (AcadSelSets->Count() == 0) {
        static std::mt19937 random{std::random_device{}()};
        std::uniform_int_distribution<int> number(0, SelectionSetNumbers - 1);
        AcadSelSets->Add(SelectionSetPrefix + Widen(std::to_string(number(random))));
    }
    // The last set in the collection is always the one used, and it is cleared first, so earlier
    // picks never carry over.
    std::shared_ptr<AcadSelectionSet> set =
        AcadSelSets->Item(Variant(static_cast<std::int32_t>(AcadSelSets->Count() - 1)));
    set->Clear();
    try {
        if (mode == SelectionMode::Any) {
            set->SelectOnScreen(Variant(), Variant());
        } else if (mode == SelectionMode::OfType) {
            // Filter group code 0 is the DXF entity type, so typeName selects, for example, only
            // TEXT entities.
            set->SelectOnScreen(Variant(Variant::Array{Variant(std::int16_t{0})}),
                                Variant(Variant::Array{Variant(ToHost(typeName))}));
        }
    } catch (const std::exception&) {
        platform_.ShowErrorWindow(3);
    }
    ShowOwnWindow();
    return set;
}

// Only the first selected text is read. When none is picked, text is left untouched and null is
// returned.
EntityPtr tacad::PickText(mText& text) {
    std::shared_ptr<AcadSelectionSet> set = SelectEntities(SelectionMode::OfType, "TEXT");
    if (set->Count() == 0)
        return nullptr;  // the user picked no text
    EntityPtr entity = set->Item(Variant(std::int32_t{0}));
    const Point3 at = PointFromVariant(entity->InsertionPoint());
    text.X = at.x;
    text.Y = at.y;
    text.Z = at.z;
    text.TextString = entity->TextString();
    text.Height = entity->Height();
    text.Rotation = entity->Rotation();
    return entity;
}

EntityPtr tacad::AddText(const mText& text) {
    // Returns null without touching the drawing for a blank string or a zero height.
    if (TrimBlanks(text.TextString).empty() || text.Height == 0) {
        return nullptr;
    }
    std::u16string contents = text.TextString;
    if (text.EncodeNaskh)
        contents = TypedTextToNaskh(contents, platform_.SystemCodePage());
    const bool modelSpace = AcadDoc->ActiveSpace() == SpaceCode::ModelSpace;
    const Variant origin = MakePoint(0, 0, 0);
    // The text goes into model or paper space, whichever is active. It is built at the origin so
    // that the moves below act as plain offsets.
    EntityPtr entity = modelSpace
                           ? AcadModel->AddText(contents, origin, static_cast<double>(text.Height))
                           : AcadPaper->AddText(contents, origin, static_cast<double>(text.Height));
    const AlignmentRow& alignment = AlignmentOf(text.Alignment);
    entity->put_Alignment(static_cast<TextAlignment>(text.Alignment));
    entity->put_Rotation(static_cast<double>(text.Rotation));
    // Backward follows the same flag as the Naskh encoding, so encoded text is drawn mirrored and
    // unencoded text is not.
    entity->put_Backward(text.EncodeNaskh);
    // The rotation is read back from the entity, so the drop follows the angle the host stored.
    if (alignment.vertical == VerticalPlacement::Top) {
        // Top alignments: one fifth of the height towards the foot of the letters.
        const long double r = entity->Rotation();
        // Example: height 2.5 and rotation 0 give a drop of 0.5 along angle -π/2, a move of (0,
        // -0.5), straight down from the baseline direction.
        const long double drop = TopAlignmentDrop * text.Height;
        entity->Move(origin,
                     MakePoint(std::cos(r - std::numbers::pi_v<long double> / 2) * drop,
                               std::sin(r - std::numbers::pi_v<long double> / 2) * drop, 0));
    }
    // The final move carries the text from the origin to its requested insertion point.
    entity->Move(origin, MakePoint(text.X, text.Y, text.Z));
    bool hasStyle = false;
    // A style name is applied only if it holds at least one character above a space.
    for (const char c : text.StyleName) {
        hasStyle = hasStyle || static_cast<unsigned char>(c) > ' ';
    }
    if (hasStyle) {
        try {
            entity->put_StyleName(ToHost(text.StyleName));
        } catch (const std::exception&) {
            // Unknown style: the text keeps the drawing's current one.
        }
    }
    return entity;
}

// Throws HostError when the point is null or has fewer than three coordinates. The label's text
// uses the coordinates divided by divisor and shifted by addX and addY, while the leader and label
// sit at the raw position.
void tacad::AddCoordinateLabel(const EntityPtr& point, std::int32_t decimals, long double addX,
                               long double addY, long double divisor, float textHeight) {
    if (!point) {
        throw HostError("No point entity to label");
    }
    const std::vector<double> c = DoublesFromVariant(point->Coordinates());
    if (c.size() < 3) {
        throw HostError("The point has no coordinates");
    }
    const long double x = c[0] / divisor + addX;
    const long double y = c[1] / divisor + addY;
    const char16_t separator = platform_.DecimalSeparator();
    const std::u16string label = u"X=" + FormatFixed(x, decimals, separator, LabelFieldWidth) +
                                 LabelGap + u"Y=" +
                                 FormatFixed(y, decimals, separator, LabelFieldWidth);
    // The seven gap characters are taken out of the length before halving. Example: with both
    // numbers filling their 8-wide fields the label is 27 characters, so w = (27 - 7) / 2 × height
    // = 10 × height.
    const float w =
        static_cast<float>((static_cast<long double>(label.size()) - 7) / 2 * textHeight);
    // The text's corner sits 2w to the left of the point and w above it, where the leader below
    // ends.
    const Variant corner = MakePoint(c[0] - 2 * w, c[1] + w, c[2]);
    EntityPtr text = AcadModel->AddMText(corner, w, label);
    text->put_Height(textHeight);
    // The leader runs from the point up to (x - w, y + w), then left to (x - 2w, y + w).
    const Variant leaderPoints =
        DoublesVariant({c[0], c[1], c[2], c[0] - w, c[1] + w, c[2], c[0] - 2 * w, c[1] + w, c[2]});
    AcadModel->AddLeader(leaderPoints, Variant(Variant::Null{}), LeaderType::LineWithArrow);
    // Lifts the text by one text height after the leader is drawn.
    text->Move(MakePoint(0, 0, 0), MakePoint(0, textHeight, 0));
}

// The two CRs answer the linetype name and then end the command.
void tacad::SetLinetype(const std::string& name, float scale) {
    AcadDoc->SendCommand(u"-lt s " + ToHost(name) + CarriageReturn + CarriageReturn);
    // The linetype scale is set only for a positive scale, written with two decimals and the
    // platform's decimal separator. The trailing space ends the value.
    if (scale > 0) {
        AcadDoc->SendCommand(u"celtscale " + FormatFixed(scale, 2, platform_.DecimalSeparator()) +
                             u" ");
    }
}

// Each hatch setting is sent as its own command. Angle and scale are written with one decimal and
// the platform separator.
void tacad::SetHatchDefaults(const std::string& name, float angle, float scale) {
    const char16_t separator = platform_.DecimalSeparator();
    AcadDoc->SendCommand(u"hpname " + ToHost(name) + u" ");
    AcadDoc->SendCommand(u"hpang " + FormatFixed(angle, 1, separator) + u" ");
    AcadDoc->SendCommand(u"hpscale " + FormatFixed(scale, 1, separator) + u" ");
}

std::shared_ptr<navisaz::AcadLayer> tacad::CreateLayer(const std::string& name, std::int32_t colour,
                                                       float widthMm) {
    const std::u16string layerName = ToHost(name);
    std::shared_ptr<AcadLayer> layer = AcadLayers->Add(layerName);
    // Made current by name through the untyped handle, as the host's own macros would.
    const Variant document = AcadAppVar->Invoke(u"activedocument", CallKind::PropertyGet, {});
    document.ToObject()->Invoke(u"activelayer", CallKind::PropertyPut,
                                {Variant(std::static_pointer_cast<Dispatch>(layer))});
    // The layer is fetched again by the same name, and its colour and lineweight are set on the
    // handle this second call returns.
    layer = AcadLayers->Add(layerName);
    layer->put_color(colour);
    layer->put_Lineweight(LineweightFromMm(widthMm));
    // Sets the drawing's current entity colour to BYLAYER, so new entities take the colour of
    // their layer.
    AcadDoc->SetVariable(u"CECOLOR", Variant(u"BYLAYER"));
    return layer;
}

}  // namespace navisaz
