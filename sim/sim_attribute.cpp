// The attributes of block references and the attribute definitions of blocks: entities to the
// host's clients, kept as the drawing's file holds them and changed there. What an attribute does
// not answer fails as the host fails a member an object does not have.

#include "sim/sim_object_base.h"
#include "sim/sim_objects.h"

namespace navisaz::sim {

namespace {

class SimAttribute : public AcadEntity, SimObject {
  public:
    SimAttribute(std::shared_ptr<SimApplication> host, std::shared_ptr<Drawing> drawing,
                 std::size_t attribute)
        : SimObject(std::move(host), std::move(drawing)), attribute_(attribute) {}

    std::u16string ObjectName() override {
        return Values().definition ? u"AcDbAttributeDefinition" : u"AcDbAttribute";
    }
    std::u16string Handle() override { return Values().handle; }

    std::u16string TextString() override { return Values().text; }
    void put_TextString(const std::u16string& text) override {
        Attributes().SetText(attribute_, text);
    }
    double Height() override { return Values().height; }
    double Rotation() override { return Values().rotation; }
    Variant InsertionPoint() override { return PointVariant(Values().insertion); }
    void put_InsertionPoint(const Variant& point) override {
        Attributes().MoveTo(attribute_, PointFromVariant(point));
    }
    bool Backward() override { return Values().backward; }
    void put_Backward(bool backward) override { Attributes().SetBackward(attribute_, backward); }
    std::u16string StyleName() override { return Values().style; }
    void put_StyleName(const std::u16string& style) override {
        const TextStyleData* found = Data().FindTextStyle(style);
        if (found == nullptr)
            throw HostError("Key not found: text style " + Narrow(style));
        Attributes().SetStyle(attribute_, found->name);
    }
    bool MTextAttribute() override { return Values().multiLine; }

    void Update() override { Values(); }
    // Where it is drawn, as a single-line text of its contents, height, rotation and style.
    void GetBoundingBox(Variant& minPoint, Variant& maxPoint) override {
        const AttributeValues values = Values();
        Point3 low, high;
        TextExtents(AttributeText(values), Data().FindTextStyle(values.style), low, high);
        minPoint = PointVariant(low);
        maxPoint = PointVariant(high);
    }

  private:
    FileAttributes& Attributes() const {
        Drawing& drawing = Data();
        if (!drawing.attributes)
            throw HostError("Object was erased");
        return *drawing.attributes;
    }
    AttributeValues Values() const { return Attributes().Read(attribute_); }

    std::size_t attribute_;
};

}  // namespace

EntityData AttributeText(const AttributeValues& attribute) {
    EntityData text;
    text.kind = EntityKind::Text;
    text.text = attribute.text;
    text.insertion = attribute.insertion;
    text.height = attribute.height;
    text.rotation = attribute.rotation;
    text.backward = attribute.backward;
    return text;
}

std::shared_ptr<AcadEntity> MakeAttributeObject(std::shared_ptr<SimApplication> host,
                                                std::shared_ptr<Drawing> drawing,
                                                std::size_t attribute) {
    return std::make_shared<SimAttribute>(std::move(host), std::move(drawing), attribute);
}

}  // namespace navisaz::sim
