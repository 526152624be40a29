// SPDX-License-Identifier: Apache-2.0
#pragma once
// The survey's editor as a Qt model over the engine's listing of the
// survey: one row per observation, its switch a check box, its value and
// its own standard error editable. The model changes nothing itself: each
// change the user makes is asked for as an edit (EditAsked), which the
// window makes through its undo stack and then lists again.
#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

#include "app/survey_edits.h"

namespace varo::shell {

class SurveyModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kSwitch, kStation, kTarget, kKind, kValue, kStandardError, kSource, kColumnCount };

  explicit SurveyModel(QObject* parent = nullptr);

  void SetRows(std::vector<SurveyRow> rows);
  // Only the observations at or to a station whose name holds the text;
  // empty text: all.
  void SetFilter(const QString& text);
  // The rows shown (the filter's), by their number in the view.
  int RowCount() const { return int(shown_.size()); }
  const SurveyRow& Row(int row) const { return all_[shown_[size_t(row)]]; }
  // The row of the observation, or -1.
  int RowOf(const ObservationRef& ref) const;
  QString CellText(int row, int column) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 signals:
  void EditAsked(const varo::SurveyEdit& edit);
  // What was typed cannot be the value: why.
  void EditRefused(const QString& reason);

 private:
  void Filter();

  std::vector<SurveyRow> all_;
  std::vector<size_t> shown_;  // the rows of all_ the filter lets through, in order
  std::string filter_;
};

}  // namespace varo::shell
