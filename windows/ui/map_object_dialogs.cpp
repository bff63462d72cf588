// The property dialogs of map features and map comments.
#include "windows/ui/map_object_dialogs.h"
#include "windows/ui/list_controls.h"

#include "core/globals.h"
#include "core/keyword_translation.h"
#include "core/settings_store.h"
#include "core/settings_keys.h"
#include "core/string_helpers.h"
#include "core/ui/box_label.h"
#include "core/ui/color_combo.h"
#include "core/ui/help.h"
#include "core/ui/labelled_controls.h"
#include "core/ui/typing_limit.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "images/bmp.h"
#include "images/jpeg.h"
#include "mapview/ui/bitmap_painter.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/object_placement.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/object_symbols.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"
#include "windows/ui/object_position_editor.h"
#include "windows/ui/symbol_picker_window.h"
#include "ui_fmMcProperties.h"
#include "ui_fmMfProperties.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QPainter>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>

#include <algorithm>
#include <cmath>

namespace windows {

namespace {


// The size decides the family: 8 and above use Arial, 7 and below the font made for small text.
QString CommentFontName(int size) { return size > 7 ? QStringLiteral("Arial") : QStringLiteral("Small Fonts"); }

}  // namespace

// ---- map feature

QSize AttachmentPictureSize(const QSize& picture, const QSize& panel)
{
    // Leaves 4 pixels of the panel free in each direction.
    const int w = panel.width() - 4, h = panel.height() - 4;
    // A picture that already fits keeps its size; it is never enlarged. An empty one is returned
    // as it is, which also keeps a zero height out of the division below.
    if (picture.isEmpty() || (picture.width() <= w && picture.height() <= h)) return picture;
    const double ratio = double(picture.width()) / double(picture.height());
    // A picture wider than high takes the full width and gets its height from the ratio; others
    // take the full height. With a 204 x 154 panel the limits are 200 x 150, so 800 x 400 becomes
    // 200 x 100 and 300 x 600 becomes 75 x 150.
    if (ratio > 1) return {w, int(std::lround(w / ratio))};
    return {int(std::lround(ratio * h)), h};
}

// Prepares a symbol bitmap for the preview label. Small bitmaps are shown pixel for pixel; larger
// ones are drawn into a square of SymbolCells, with face filling what the symbol does not cover.
QImage SymbolPreview(const QImage& bitmap, const QColor& face)
{
    // An 18 x 18 bitmap loses its last row and column and becomes 17 x 17. Other sizes up to 18
    // pass unchanged.
    if (bitmap.width() <= 18 && bitmap.height() <= 18)
        return bitmap.width() == 18 && bitmap.height() == 18 ? bitmap.copy(0, 0, 17, 17) : bitmap;
    const mapview::SymbolFit fit = mapview::FeatureSymbolFit(bitmap.width(), bitmap.height());
    QImage preview(mapview::SymbolCells, mapview::SymbolCells, QImage::Format_RGB32);
    preview.fill(face);
    QPainter painter(&preview);
    painter.drawImage(QRect(fit.left, fit.top, fit.width, fit.height), bitmap);
    return preview;
}

// Edits one map feature through copies: the controls, symbol_, lat_ and lon_. Load fills them from
// the table, showEvent fits the attachment picture, and only bSaveClick writes back, so Cancel
// leaves the feature as it was. Call Load before showing the dialog.
TfmMfProperties::TfmMfProperties(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::fmMfProperties>())
{
    ui->setupUi(this);
    ui->PictureName->DialogTitle = tr("File Attachment");
    ui->PictureName->Filter = "All files (*.*)|*.*|Html Files (*.htm;*.html)|*.htm;*.html|"
                              "Image Files (*.bmp,*.jpg)|*.bmp;*.jpg|"
                              "Image Files (*.gif,*.bmp,*.jpg,*.tif,*.png)|*.gif;*.bmp;*.jpg;*.tif;*.png|"
                              "Doc Files (*.doc)|*.doc|Text Files (*.txt)|*.txt";
    connect(ui->cbWaypoint, &QCheckBox::toggled, ui->WpName, &QWidget::setEnabled);
    connect(ui->bRemoveFile, &QPushButton::clicked, ui->PictureName, &QLineEdit::clear);
    // Until the dialog has been shown, a changed name only switches the Show button. Loading the
    // picture waits for showEvent, because the panel it is fitted to has no final size before
    // that.
    connect(ui->PictureName, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (refreshAttachment_)
            RefreshAttachment();
        else
            ui->bShow->setEnabled(!core::IsBlank(S(text)));
    });
    // A QLabel has no signal for a double click, so eventFilter catches it.
    ui->Image1->installEventFilter(this);
    // The picture is fitted to the panel; it must not widen the panel it was fitted to.
    ui->Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    connect(ui->bShow, &QPushButton::clicked, this, [this] {
        OpenAttachment(ui->PictureName->Path());
    });
    connect(ui->bSymbol, &QPushButton::clicked, this, &TfmMfProperties::bSymbolClick);
    connect(ui->bEditPosition, &QPushButton::clicked, this, [this] { EditObjectPosition(this, lat_, lon_); });
    // Clears only the dialog's copy; the feature loses its symbol when Save is pressed.
    connect(ui->bClearSymbol, &QPushButton::clicked, this, [this] {
        symbol_.clear();
        ShowNoSymbol();
    });
    if (core::TheProgramFiles().LanguageCode == "DUT") ui->bDefault->setFont(QFont("Arial Narrow"));
    // Takes effect and is written to the settings at once, whether the dialog is later saved or
    // cancelled.
    connect(ui->bDefault, &QPushButton::clicked, this, [this] {
        core::TheSettings().DefaultFeatureSymbol = symbol_;
        core::WriteSetting(core::keys::DefaultFeatureSymbol, core::TheSettings().DefaultFeatureSymbol);
    });
    connect(ui->bSave, &QPushButton::clicked, this, &TfmMfProperties::bSaveClick);
    connect(ui->bCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->bHelp, &QPushButton::clicked, this,
            [] { core::ShowHelpTopic("h", "map_feature_properties.html", "", false); });
}

TfmMfProperties::~TfmMfProperties() = default;

void TfmMfProperties::Load(int feature)
{
    // The slot is held and not just remembered as a number, so bSaveClick can tell whether the
    // feature is still there.
    feature_ = data::HeldSlot(data::ObjectStore::MapFeatures, feature);
    const data::MapFeatures& f = data::MapFeatureTable[std::size_t(feature)];
    core::SetWholeText(*ui->Name, Q(core::TrimBlanks(f.Name)));
    // The limit is the length of the table's field while the stored name goes in; showEvent then
    // sets the receiver's limit for typing.
    core::SetTypingLimit(*ui->WpName, int(data::MapFeatureWaypointNameLength));
    core::SetWholeText(*ui->WpName, Q(core::TrimBlanks(f.WaypointName)));
    ui->Comments->setPlainText(Q(core::TrimBlanks(f.Comment)));
    ui->PictureName->SetPath(core::TrimBlanks(f.AttachedFile));
    // A line edit signals only a changed text, so an empty path put in an empty edit would not
    // switch the button off. The waypoint name below is enabled directly for the same reason.
    ui->bShow->setEnabled(!core::IsBlank(f.AttachedFile));
    symbol_ = core::TrimBlanks(f.SymbolFile);
    ShowSymbol();
    lat_ = f.Lat, lon_ = f.Lon;
    ui->cbWaypoint->setChecked(f.CreateWaypoint == 1);
    ui->WpName->setEnabled(f.CreateWaypoint == 1);
}

void TfmMfProperties::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A new name is as long as the receiver takes; a longer stored one is kept as it is.
    core::SetTypingLimit(*ui->WpName, core::TheSettings().WaypointNameLength);
    // Qt has laid out the dialog by the time of the show event, so the panel has the size the
    // picture is fitted to.
    RefreshAttachment();
    // From now on each change of the attachment name reloads the picture.
    refreshAttachment_ = true;
}

// Only a double click on the picture is consumed; other events go on to the base class.
bool TfmMfProperties::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->Image1 && event->type() == QEvent::MouseButtonDblClick) {
        OpenAttachment(ui->PictureName->Path());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Brings the attachment area in line with the name in the edit. A blank name disables Show, a file
// that is not a picture leaves Show as the way to open it, and a picture hides the button and is
// opened by a double click.
void TfmMfProperties::RefreshAttachment()
{
    // A picture of an earlier attachment never stands beside another name.
    picture_ = QImage();
    ui->Image1->clear();
    ui->Panel1->setTitle(Q(core::ResourceString("Picture")));
    // An earlier picture name may have hidden the button and a blank one disabled it, so both are
    // undone before the new name is judged.
    ui->bShow->show();
    ui->bShow->setEnabled(true);
    const std::string text = ui->PictureName->Path();
    if (core::IsBlank(text)) {
        ui->bShow->setEnabled(false);
        return;
    }
    const std::string name = core::UnquoteText(text);
    const std::string upper = core::UpperCaseText(name);
    // The extension is looked for anywhere in the upper-case name. Only .BMP and .JPG count, so a
    // .jpeg or .png file gets the Show button and no picture; a name with both is read as a
    // bitmap.
    const bool bmp = upper.find(".BMP") != std::string::npos;
    if (!bmp && upper.find(".JPG") == std::string::npos) {
        ui->Image1->setToolTip({});
        return;
    }
    ui->Image1->setToolTip(tr("Double Click to open image as an attachment"));
    ui->bShow->hide();
    if (!core::FileExists(name)) {
        ui->Panel1->setTitle(tr("Picture not found"));
        return;
    }
    picture_ = mapview::ToQImage(bmp ? images::BmpLoadFromFile(name) : images::JpegLoadWhole(name, 1, false));
    FitAttachmentPicture();
}

// Scales from the full picture kept in picture_, not from what the label shows, so quality is not
// lost by repeated fitting. A null picture, as after a failed load, leaves the label empty.
void TfmMfProperties::FitAttachmentPicture()
{
    if (picture_.isNull()) return;
    const QSize size = AttachmentPictureSize(picture_.size(), ui->Panel1->size());
    // The target size already carries the proportions, so Qt is told not to adjust them again. A
    // picture that keeps its size is shown without resampling.
    ui->Image1->setPixmap(QPixmap::fromImage(
        size == picture_.size() ? picture_ : picture_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

// Cancel keeps the current name; a file picked is stored as a file's text holds a path.
void TfmMfProperties::bSymbolClick()
{
    windows::TfmSelectSymbol picker(this);
    picker.Execute();
    if (!picker.Result.empty()) symbol_ = platform::PathToFileText(picker.Result);
    if (!symbol_.empty()) ShowSymbol();
}

// The bitmap of the symbol folder; one that is missing or does not load leaves the preview
// as it was.
void TfmMfProperties::ShowSymbol()
{
    // An empty name goes to ShowNoSymbol, so callers need not tell the two cases apart.
    if (symbol_.empty()) return ShowNoSymbol();
    const std::string found = core::ResolveFeatureSymbol(symbol_);
    QImage bitmap;
    const QString path = platform::PathToQString(found);
    // The load is part of the condition: it runs only when the file was found, and fills bitmap
    // for the line below.
    if (found == "$$$" || !QFileInfo::exists(path) || !bitmap.load(path)) return;
    ui->Image2->setPixmap(QPixmap::fromImage(SymbolPreview(bitmap, palette().color(QPalette::Button))));
}

// No symbol: a single pixel of the button face.
void TfmMfProperties::ShowNoSymbol()
{
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(palette().color(QPalette::Button));
    ui->Image2->setPixmap(QPixmap::fromImage(dot));
}

// A feature whose map was replaced meanwhile is not written into the new map's slot.
void TfmMfProperties::bSaveClick()
{
    // The held slot gives 0 once the feature is gone; the dialog then closes as if cancelled.
    const int feature = feature_.Get();
    if (feature == 0) return reject();
    data::MapFeatures& f = data::MapFeatureTable[std::size_t(feature)];
    f.Name = S(ui->Name->text());
    // The name is cut to the table field's length, whatever the typing limit allowed.
    f.WaypointName = S(ui->WpName->text()).substr(0, data::MapFeatureWaypointNameLength);
    f.Comment = S(ui->Comments->toPlainText());
    f.AttachedFile = core::UnquoteText(ui->PictureName->Path());
    f.SymbolFile = symbol_;
    f.Lat = lat_, f.Lon = lon_;
    f.CreateWaypoint = ui->cbWaypoint->isChecked() ? 1 : 0;
    // The redraws are given at most the slot number and take the values from the table, so all
    // fields must be written before them.
    if (mapview::MapPane* pane = mapview::ActiveMapPane()) pane->Objects().RedrawMapFeatureControl(feature);
    data::RefreshMapFeatureControls();
    data::UpdateMapFileButton(false);
    data::StoreSimulator().SimGpsRefresh();
    data::StoreMapView().RepaintMap();
    accept();
}

// ---- map comment

TfmMcProperties::TfmMcProperties(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::fmMcProperties>())
{
    // Edits one map comment with a live sample in BoxLabel1. Each input that changes the look
    // calls Preview, which reads all controls again, so the order of changes does not matter. The
    // table is written only by bSaveClick.
    ui->setupUi(this);
    core::FillColorCombo(*ui->ForeColorCombo, false);
    core::FillColorCombo(*ui->BackColorCombo, false);
    // Room for the longer Italian caption of the size, and a narrower Dutch Default button.
    if (core::TheProgramFiles().LanguageCode == "ITA") ui->GroupBox3Layout->insertSpacing(0, core::ScaleToScreen(22));
    if (core::TheProgramFiles().LanguageCode == "DUT") ui->bDefault->setFont(QFont("Arial Narrow"));
    ui->BoxLabel1->SetWordWrap(true);
    for (auto* spin : {ui->McWidth, ui->McHeight, ui->mcFontSize})
        connect(spin, &QDoubleSpinBox::valueChanged, this, &TfmMcProperties::Preview);
    connect(ui->Comment, &QLineEdit::textChanged, this, &TfmMcProperties::Preview);
    connect(ui->ForeColorCombo, &QComboBox::currentIndexChanged, this, &TfmMcProperties::Preview);
    connect(ui->BackColorCombo, &QComboBox::currentIndexChanged, this, &TfmMcProperties::Preview);
    connect(ui->mcBold, &QCheckBox::toggled, this, &TfmMcProperties::Preview);
    connect(ui->bSave, &QPushButton::clicked, this, &TfmMcProperties::bSaveClick);
    connect(ui->bCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->bDefault, &QPushButton::clicked, this, &TfmMcProperties::bDefaultClick);
    connect(ui->bHelp, &QPushButton::clicked, this,
            [] { core::ShowHelpTopic("h", "map_comment_properties.html", "", false); });
}

TfmMcProperties::~TfmMcProperties() = default;

void TfmMcProperties::Load(int comment)
{
    // Held for the same reason as a feature's slot: the comment may be gone by the time of Save.
    comment_ = data::HeldSlot(data::ObjectStore::MapComments, comment);
    const data::MapComments& c = data::MapCommentTable[std::size_t(comment)];
    core::SetWholeText(*ui->Comment, Q(core::TrimBlanks(c.Text)));
    ui->McWidth->setValue(c.Width);
    ui->McHeight->setValue(c.Height);
    ui->ForeColorCombo->SetSelectedColor(c.TextColor);
    ui->BackColorCombo->SetSelectedColor(c.BoxColor);
    ui->mcFontSize->setValue(c.FontSize);
    ui->mcBold->setChecked(c.FontStyle == 1);
    // The setters above signal only values that change, so a comment equal to the initial values
    // would leave the sample undrawn without this call.
    Preview();
}

void TfmMcProperties::Preview()
{
    core::TBoxLabel* box = ui->BoxLabel1;
    // Width, height and font size lose their fractions just as in bSaveClick, so the sample shows
    // what will be stored: 120.7 becomes 120 in both.
    box->resize(int(ui->McWidth->value()), int(ui->McHeight->value()));
    box->SetCaption(ui->Comment->text());
    // The family follows the truncated size, so 7.5 counts as 7 and gives Small Fonts.
    QFont font(CommentFontName(int(ui->mcFontSize->value())));
    font.setPointSize(int(ui->mcFontSize->value()));
    font.setBold(ui->mcBold->isChecked());
    box->setFont(font);
    // Starts from the box's own palette and replaces only the text and background colours.
    QPalette palette = box->palette();
    palette.setColor(QPalette::WindowText, mapview::ColorFromTColor(ui->ForeColorCombo->GetSelectedColor()));
    palette.setColor(QPalette::Window, mapview::ColorFromTColor(ui->BackColorCombo->GetSelectedColor()));
    box->setPalette(palette);
    box->update();
}

// A default name ("Map Comment" and a number) is selected so that typing replaces it.
void TfmMcProperties::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const std::string text = S(ui->Comment->text());
    // For "Map Comment 12" the last blank is at 11 and the part before it is the default name, so
    // the text is selected. What follows the blank is not examined.
    const std::size_t blank = text.rfind(' ');
    if (blank != std::string::npos && blank >= 2 && core::IsKeyword(text.substr(0, blank), "Map Comment"))
        ui->Comment->selectAll();
}

void TfmMcProperties::bSaveClick()
{
    const int comment = comment_.Get();
    // The comment no longer exists, so nothing is written and the dialog closes as if cancelled.
    if (comment == 0) return reject();
    data::MapComments& c = data::MapCommentTable[std::size_t(comment)];
    c.Text = core::TrimSpaces(S(ui->Comment->text()));
    c.Width = int(ui->McWidth->value());
    c.Height = int(ui->McHeight->value());
    c.FontSize = int(ui->mcFontSize->value());
    c.FontStyle = ui->mcBold->isChecked() ? 1 : 0;
    c.TextColor = ui->ForeColorCombo->GetSelectedColor();
    c.BoxColor = ui->BackColorCombo->GetSelectedColor();
    // Like the feature's, this redraw gets only the slot number, so it comes after the fields are
    // written.
    if (mapview::MapPane* pane = mapview::ActiveMapPane()) pane->Objects().RedrawMapCommentControl(comment);
    data::UpdateMapFileButton(false);
    data::StoreMapView().RepaintMap();
    accept();
}

// Makes the current look the default without touching the comment being edited; that still needs
// Save. The values go into the settings in memory for this run and are also written to the
// settings store, one key each.
void TfmMcProperties::bDefaultClick()
{
    core::TCommentDefaults& d = core::TheSettings().CommentDefaults;
    d.ForeColor = ui->ForeColorCombo->GetSelectedColor();
    d.BackColor = ui->BackColorCombo->GetSelectedColor();
    // No control of this dialog sets the format, so the default is always stored as 0.
    d.ShowFormat = 0;
    d.Width = int(ui->McWidth->value());
    d.Height = int(ui->McHeight->value());
    d.FontSize = int(ui->mcFontSize->value());
    d.FontStyle = ui->mcBold->isChecked() ? 1 : 0;
    core::WriteSetting(core::keys::CommentForeColor, d.ForeColor);
    core::WriteSetting(core::keys::CommentBackColor, d.BackColor);
    core::WriteSetting(core::keys::CommentShowFormat, d.ShowFormat);
    core::WriteSetting(core::keys::CommentWidth, d.Width);
    core::WriteSetting(core::keys::CommentHeight, d.Height);
    core::WriteSetting(core::keys::CommentFontSize, d.FontSize);
    core::WriteSetting(core::keys::CommentFontStyle, d.FontStyle);
    platform::ShowMessage(core::ResourceString("Current Settings Saved as the Default"));
}

}  // namespace windows
