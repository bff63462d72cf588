// "VazoRadu POI Manager" (fmPOI): picks a group, owner and POI set under the VazoRadu folder,
// loads the set into point set 1 for editing, and saves it back with its symbol and priority.
#pragma once

#include "data/poi_sets.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QComboBox;

namespace Ui {
class fmPOI;
}

namespace windows {

class TfmPOI final : public QWidget {
    Q_OBJECT
public:
    explicit TfmPOI(QWidget* parent = nullptr);
    ~TfmPOI() override;

    std::unique_ptr<Ui::fmPOI> ui;

    // True when the points of the current set may be dropped (asks when they changed).
    bool ConfirmDiscardPoiChanges();
    // The owner's folder of the chosen group and owner.
    std::string OwnerFolder() const;

public slots:
    void cVazoRaduPathChange();
    void cGroupsChange();
    void cOwnersChange();
    void cNamesChange();
    void bSymbolChangeClick();
    void bChangePriorityClick();
    void bNewGroupClick();
    void bNewOwnerClick();
    void bNewNameClick();
    void bSaveClick();
    void bSortClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The groups of the folder base_, none chosen.
    void ShowGroups();
    void LoadSymbol(const std::string& bitmapPath);
    void ClearSymbol();
    // Asks for a name (at most 10 characters); adds, selects and announces it.
    void AddNewEntry(QComboBox* box, const char* caption, const char* label, const char* added);
    bool Chosen(const QComboBox* box) const;

    std::string base_;
    std::string symbolBitmap_, symbolNic_;
    data::PoiSymbol symbol_;
    std::vector<int> priorities_;
    int shownGroup_ = 0, shownOwner_ = 0, shownName_ = 0;  // restored when a change is declined
    // False until the manager first empties point set 1: till then the set holds the points
    // that were there when it opened, not a POI set of its own.
    bool setStarted_ = false;
};

}  // namespace windows
