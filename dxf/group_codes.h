#pragma once

// DXF group codes every kind of record shares, by what they hold. The codes of one entity kind's
// own fields are named beside that kind's reading and writing (entity_formats.cpp), and those of
// a table record's beside its (record_formats.cpp).

namespace navisaz::dxf::group {

inline constexpr int Marker = 0;     // SECTION, TABLE, an entity's type, ENDSEC, EOF
inline constexpr int XrefPath = 1;   // a block's external reference path (empty: none)
inline constexpr int Name = 2;       // a section's, a table entry's or a block's name
inline constexpr int NameAgain = 3;  // a block's name, repeated after its base point
inline constexpr int CodePage = 3;   // the header's $DWGCODEPAGE
inline constexpr int Handle = 5;
inline constexpr int Linetype = 6;
inline constexpr int TextStyle = 7;  // a text's or a dimension's style
inline constexpr int Layer = 8;
inline constexpr int VariableName = 9;  // a header variable
inline constexpr int X = 10;            // a point's x; +10 its y, +20 its z
inline constexpr int Y = 20;
inline constexpr int Z = 30;
inline constexpr int RealValue = 40;  // a header variable's value when it is a real number
inline constexpr int LinetypeScale = 48;
inline constexpr int Color = 62;
inline constexpr int Visibility = 60;        // 1: the entity is invisible
inline constexpr int AttributesFollow = 66;  // an insert's attributes follow it
inline constexpr int PaperSpace = 67;
inline constexpr int Count = 70;  // a table's entry count
inline constexpr int Flags = 70;  // a record's flags
inline constexpr int Subclass = 100;
inline constexpr int AppData = 102;      // "{NAME" ... "}"
inline constexpr int TableHandle = 105;  // a DIMSTYLE entry's handle
inline constexpr int Owner = 330;
inline constexpr int Lineweight = 370;
inline constexpr int Comment = 999;
inline constexpr int ExtendedData = 1001;  // an application's extended data, to the record's end

// The y and the z of the point whose x has the given code.
constexpr int YOf(int xCode) {
    return xCode + Y - X;
}
constexpr int ZOf(int xCode) {
    return xCode + Z - X;
}

}  // namespace navisaz::dxf::group
