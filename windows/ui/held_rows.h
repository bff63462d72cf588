// What the point list and the track point list share about their rows, each of which holds
// a point of the list's set or track (data::HeldPoint): rows that no longer name the
// store's points as they are (points freed, or moved to other slots, elsewhere) are never
// acted on. They are checked before every command and again after every question or
// dialog; stale rows are filled anew without the selection, as a point number may now name
// another point, and the command ends. The commands themselves stay with each list.
#pragma once

#include <QItemSelectionModel>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

namespace windows {

// Model: a table model with Rows() (rows with a held point in .Point) and RowChanged(row).
template <class Model>
class HeldRows {
public:
    HeldRows(QTreeView& view, Model& model, std::function<void(bool keepSelection)> refill)
        : view_(view), model_(model), refill_(std::move(refill))
    {}

    // The rows still name the store's points (every row took its point at one fill).
    bool Current() const { return model_.Rows().empty() || model_.Rows().front().Point.Current(); }
    // As Current; stale rows are filled anew without the selection.
    bool StillCurrent()
    {
        if (Current()) return true;
        refill_(false);
        return false;
    }
    // The row's point; nullptr when deleted here, out of range, or stale.
    auto* PointOf(int row) const
    {
        return row >= 0 && row < int(model_.Rows().size()) ? model_.Rows()[std::size_t(row)].Point.Get() : nullptr;
    }
    // Selected rows in list order that still name a point; none once stale (filled anew).
    std::vector<int> SelectedLiveRows()
    {
        if (!StillCurrent()) return {};
        std::vector<int> rows;
        for (int r = 0; r < int(model_.Rows().size()); ++r)
            if (PointOf(r) && view_.selectionModel()->isRowSelected(r)) rows.push_back(r);
        return rows;
    }
    // The focused row when it names a point, else -1; stale rows are filled anew first.
    int FocusedLiveRow()
    {
        const QModelIndex focused = view_.currentIndex();
        if (!StillCurrent() || !focused.isValid() || !PointOf(focused.row())) return -1;
        return focused.row();
    }
    int LiveRowCount() const
    {
        int live = 0;
        for (int r = 0; r < int(model_.Rows().size()); ++r) live += PointOf(r) != nullptr;
        return live;
    }

    // Frees the points of the rows (current rows that still name one) with remove(point),
    // within one step; the rows stay, shown as deleted, and the other rows keep their points.
    template <class Remove>
    void DeleteRows(const std::vector<int>& rows, Remove remove)
    {
        if (rows.empty() || !Current()) return;
        const auto before = model_.Rows().front().Point.TakenAt();
        std::vector<std::pair<int, decltype(PointOf(0))>> doomed;
        for (int r : rows) {
            auto& held = model_.Rows()[std::size_t(r)].Point;
            if (auto* point = held.Get()) {
                doomed.emplace_back(r, point);
                held.Release();
            }
        }
        for (const auto& [r, point] : doomed) remove(point);
        // Every other row was taken at `before` and names a point that is still the store's.
        for (auto& row : model_.Rows()) row.Point.FollowOwnChange(before);
        for (const auto& [r, point] : doomed) model_.RowChanged(r);
    }

    // The store changed elsewhere: once the change is over, the rows are filled anew without
    // the selection when stale, or keeping it when outOfDate() says points were added or the
    // caption changed.
    void StoreChanged(QWidget& list, std::function<bool()> outOfDate)
    {
        if (!list.isVisible() || refillPending_) return;
        refillPending_ = true;
        QTimer::singleShot(0, &list, [this, outOfDate = std::move(outOfDate)] {
            refillPending_ = false;
            if (!Current())
                refill_(false);
            else if (outOfDate())
                refill_(true);
        });
    }

private:
    QTreeView& view_;
    Model& model_;
    std::function<void(bool keepSelection)> refill_;
    bool refillPending_ = false;
};

}  // namespace windows
