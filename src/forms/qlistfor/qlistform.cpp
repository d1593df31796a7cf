// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/qlistfor/qlistform.h"

#include "forms/widget_text.h"
#include "platform/qt/outer_geometry.h"
#include "platform/qt/twips.h"
#include "platform/qt/window_frame.h"
#include "platform/qt/window_pos.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace forms {
namespace {

const QColor kGrey(128, 128, 128);
const QColor kWhite(255, 255, 255);

// The window's outer geometry, twips; shown at this place every time.
constexpr int kLeft = 780, kTop = 1185, kWidth = 5055, kHeight = 2445;
constexpr int kListWidth = 2535, kListHeight = 2175;
constexpr int kCommand1Top = 2160, kCommand1Height = 285;
constexpr const char* kWesternFace = "MS Sans Serif";
constexpr double kWesternSize = 8.75;
constexpr double kCyrillicSize = 11;

int PxX(int twips) {
  return platform::TwipsToPixelsX(twips);
}
int PxY(int twips) {
  return platform::TwipsToPixelsY(twips);
}

using platform::PlaceTwips;

// Rows of one height in both lists, so that row p of one stands beside row
// p of the other whatever the two fonts are.
class RowHeight : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (height > 0) size.setHeight(height);
    return size;
  }
  int height = 0;  // 0: the font's own
};

void SetSize(QListWidget* list, double points) {
  QFont f = list->font();
  f.setPointSizeF(points);
  list->setFont(f);
}

}  // namespace

QlistForm::QlistForm(const std::int16_t& qtSource, const std::int16_t& qtDest, const std::string& cyrFontName,
                     platform::Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window),
      qtSource_(qtSource),
      qtDest_(qtDest),
      cyrFontName_(cyrFontName),
      dialogs_(dialogs) {
  setObjectName(QStringLiteral("QlistForm"));
  setWindowTitle(QStringLiteral("QuickList"));
  // A caption bar only: no window menu, no minimise or maximise button.
  platform::SetCaptionOnlyFrame(this);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kGrey);
  setPalette(pal);
  createControls();
  // Fixed from the start, so that the window manager frames it as a window
  // that cannot be resized; the client size follows once the frame is known.
  setFixedSize(PxX(kWidth), PxY(kHeight));
  platform::SetOuterGeometry(this, kLeft, kTop, kWidth, kHeight);
}

QlistForm::~QlistForm() = default;

void QlistForm::createControls() {
  const auto list = [this](const char* name, int left) {
    auto* l = new QListWidget(this);
    l->setObjectName(QString::fromUtf8(name));
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setSortingEnabled(false);  // the watcher gives slang in the program's word order
    l->setItemDelegate(new RowHeight(l));
    l->setUniformItemSizes(true);
    // A long row is cut at the list's edge; a scroll bar would cost a row.
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Base, kWhite);
    l->setPalette(pal);
    QFont f(QString::fromUtf8(kWesternFace));
    f.setPointSizeF(kWesternSize);
    l->setFont(f);
    PlaceTwips(l, left, 0, kListWidth, kListHeight);
    return l;
  };
  slang_ = list("slang", 0);
  dlang_ = list("dlang", 2520);
  dlang_->installEventFilter(this);
  // One scroll for both lists.
  connect(slang_->verticalScrollBar(), &QScrollBar::valueChanged, dlang_->verticalScrollBar(),
          &QScrollBar::setValue);
  connect(dlang_->verticalScrollBar(), &QScrollBar::valueChanged, slang_->verticalScrollBar(),
          &QScrollBar::setValue);
  connect(dlang_, &QListWidget::itemSelectionChanged, this, [this] { onDlangRowChanged(); });

  command1_ = new QPushButton(QStringLiteral("Cancel"), this);
  command1_->setObjectName(QStringLiteral("Command1"));
  PlaceTwips(command1_, 0, kCommand1Top, kWidth, kCommand1Height);
  connect(command1_, &QPushButton::clicked, this, [this] { onCommand1Click(); });

  setTabOrder(dlang_, slang_);
  setTabOrder(slang_, command1_);
}

void QlistForm::SetLists(const std::vector<std::string>& slang, const std::vector<std::string>& dlang) {
  slangRows_ = slang;
  dlangRows_ = dlang;
  ShowRows();
}

void QlistForm::ShowRows() {
  filling_ = true;
  const auto fill = [](QListWidget* list, const std::vector<std::string>& rows, text::CodePage page) {
    list->clear();
    QStringList items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const std::string& row : rows) items.append(ToWidgetText(row, page));
    list->addItems(items);
  };
  fill(slang_, slangRows_, slangPage_);
  fill(dlang_, dlangRows_, dlangPage_);
  filling_ = false;
  MatchRowHeights();
}

void QlistForm::MatchRowHeights() {
  int height = 0;
  for (QListWidget* l : {slang_, dlang_}) {
    auto* rows = static_cast<RowHeight*>(l->itemDelegate());
    rows->height = 0;
    if (l->count() > 0) height = std::max(height, l->sizeHintForRow(0));
  }
  for (QListWidget* l : {slang_, dlang_}) {
    static_cast<RowHeight*>(l->itemDelegate())->height = height;
    l->doItemsLayout();
  }
  dlang_->verticalScrollBar()->setValue(slang_->verticalScrollBar()->value());
}

bool QlistForm::SetFace(QListWidget* list, const std::string& face, int language) {
  // Setting a face that is not installed fails, as it always has for the
  // Cyrillic face; the Western face is the system's own.
  if (language == text::kRussian && !dialogs_.FontInstalled(face)) return false;
  QFont f = list->font();
  f.setFamily(QString::fromStdString(face));
  list->setFont(f);
  (list == slang_ ? slangPage_ : dlangPage_) = text::PageOfLanguage(language);
  return true;
}

void QlistForm::SetListHeights() {
  // Both lists reach down to the button whatever their row height.
  for (QListWidget* l : {slang_, dlang_}) l->resize(l->width(), command1_->y());
}

void QlistForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!command1_) return;
  // The window's size is its frame's, so the client area is smaller than
  // the controls' design places: Cancel keeps the whole width at the bottom
  // of the client area, and the lists end at its right edge and at Cancel.
  const int buttonHeight = PxY(kCommand1Height);
  command1_->setGeometry(0, std::max(0, height() - buttonHeight), width(), buttonHeight);
  dlang_->resize(std::max(0, width() - dlang_->x()), dlang_->height());
  SetListHeights();
}

void QlistForm::ApplyQuickFonts() {
  const auto apply = [this] {
    if (qtDest_ == text::kRussian) {
      if (!SetFace(dlang_, cyrFontName_, qtDest_)) return;
      SetSize(dlang_, kCyrillicSize);
      SetSize(slang_, kCyrillicSize);
    } else {
      SetFace(dlang_, kWesternFace, qtDest_);
      SetSize(dlang_, kWesternSize);
      SetSize(slang_, kWesternSize);
    }
    SetListHeights();
    if (qtSource_ == text::kRussian) {
      if (!SetFace(slang_, cyrFontName_, qtSource_)) return;
      SetSize(slang_, kCyrillicSize);
      SetSize(dlang_, kCyrillicSize);
    } else {
      SetFace(slang_, kWesternFace, qtSource_);
      SetSize(slang_, kWesternSize);
      SetSize(dlang_, kWesternSize);
    }
    SetListHeights();
  };
  apply();
  ShowRows();  // in the code pages of the faces the lists now have
}

void QlistForm::ShowPopup() {
  platform::SetOuterGeometry(this, kLeft, kTop, kWidth, kHeight);
  platform::SetWindowPos(this, platform::HWND_TOPMOST, 0, 0, 0, 0,
                         platform::SWP_NOMOVE | platform::SWP_NOSIZE);
  show();
  raise();
  activateWindow();
  dlang_->setFocus(Qt::OtherFocusReason);
  // The cursor on the first translation, nothing selected: Enter takes it,
  // and a move of the keyboard's cursor selects and so picks.
  if (dlang_->count() > 0) dlang_->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void QlistForm::Pick(int row) {
  if (row < 0 || row >= dlang_->count()) return;
  platform::SetWindowPos(this, platform::HWND_NOTOPMOST, 0, 0, 0, 0,
                         platform::SWP_NOMOVE | platform::SWP_NOSIZE);
  hide();
  if (onPick_) onPick_(row);
}

void QlistForm::onDlangRowChanged() {
  if (filling_) return;
  // The selection changes before the current row follows it.
  const QList<QListWidgetItem*> selected = dlang_->selectedItems();
  if (!selected.isEmpty()) Pick(dlang_->row(selected.front()));
}

void QlistForm::onCommand1Click() {
  hide();
  if (onCancel_) onCancel_();
}

bool QlistForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == dlang_ && event->type() == QEvent::KeyPress && dlang_->count() > 0) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Without a selection, Enter and the arrows take the row the cursor is
    // on (the first, when the list has none yet) rather than stepping past it.
    const bool selected = !dlang_->selectedItems().isEmpty();
    if (key == Qt::Key_Return || key == Qt::Key_Enter ||
        ((key == Qt::Key_Down || key == Qt::Key_Up) && !selected)) {
      Pick(std::max(dlang_->currentRow(), 0));
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void QlistForm::closeEvent(QCloseEvent* event) {
  // Closed through the window manager: as Cancel, so the watcher is not
  // left waiting for a pick that cannot come.
  event->accept();
  if (isVisible()) onCommand1Click();
}

}  // namespace forms
