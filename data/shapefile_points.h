// Shapefile point import: the Point, PointZ and PointM records of an ESRI shapefile into
// point set 1 or the waypoint table, named from fields of its dBase table, positions read
// through the vector-file options.
#pragma once

#include "data/vector_file_options.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace data {

class TXBase;

// One record of the main file; Usable when its content held X and Y whole.
struct ShapeRecordPoint {
    double X = 0, Y = 0;
    bool Usable = false;
};
// The shape type of the header and every record that fits the file; false when the file is
// shorter than its 100-byte header. A record whose length passes the end ends the reading.
bool ParseShapefilePoints(std::string_view bytes, int& shapeType, std::vector<ShapeRecordPoint>& records);
inline bool IsPointShapeType(int type) { return type == 1 || type == 11 || type == 21; }

// What one batch of files is read with (the window's choices).
struct ShapefileImportChoice {
    bool Points = true;  // false: waypoints
    bool OnlyOnMap = true;  // a position off the loaded map (data::PositionOnLoadedMap) is left out
    bool OptionsAccepted = false;  // set once the options were accepted for the batch
    VectorFileOptions Options;
};

// The "Shape File Attributes" question: the table's field names, answering the name and the
// description field ("None" for none).
using ChooseShapeFieldsSignature =
    void(const std::vector<std::string>& fields, bool points, std::string& name, std::string& desc);
using ChooseShapeFieldsHook = std::function<ChooseShapeFieldsSignature>;
void SetChooseShapeFieldsHook(ChooseShapeFieldsHook hook);
// Asks through the installed question (points: the description field is not asked); without
// one the fields stay as they are.
void AskShapeFields(const std::vector<std::string>& fields, bool points, std::string& name, std::string& desc);

// The field's text in the current record, or the number when the field is "None" or blank.
std::string GetShapeAttrText(TXBase& table, const std::string& field, int number);
std::string GetShapeAttrTextOrEmpty(TXBase& table, const std::string& field);

// Reads one file; 0 when read or refused, 1 when the options were cancelled.
int ImportShapefile(const std::string& path, ShapefileImportChoice& choice);
// The window's "Import": replace or append, then every chosen file, then the refreshes.
void ImportShapefiles(const std::vector<std::string>& paths, bool replace, ShapefileImportChoice& choice);

}  // namespace data
