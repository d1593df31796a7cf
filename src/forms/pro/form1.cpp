// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/pro/form1.h"

#include "data/explanations.h"
#include "data/recovery.h"
#include "forms/langsel/langsel.h"
#include "forms/pictures.h"
#include "forms/widget_text.h"
#include "lookup/lookup.h"
#include "platform/qt/outer_geometry.h"
#include "platform/qt/twips.h"
#include "platform/qt/window_pos.h"
#include "text/codepage.h"
#include "text/uitexts.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

namespace forms {
namespace {

const QColor kFormBlue(0, 0, 255);
const QColor kWhite(255, 255, 255);
const QColor kYellow(255, 255, 0);

constexpr int kFlagWidth = 852;
constexpr int kFlagHeight = 540;
constexpr int kSanaHeight = 285;
constexpr int kNoteHeight = 225;  // the base-form note over a word box
constexpr int kExplanationWidth = 6975;
constexpr int kExplanationHeight = 525;
constexpr int kExplanationGap = 380;  // from the bottom of Lista(3) to the explanation box

int PxX(int twips) {
  return platform::TwipsToPixelsX(twips);
}
int PxY(int twips) {
  return platform::TwipsToPixelsY(twips);
}

using platform::PlaceTwips;

QString Utf8(const char* s) {
  return QString::fromUtf8(s);
}

QFont PanelFont() {
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setPointSizeF(8.25);
  f.setBold(true);
  return f;
}

void SetBase(QWidget* w, const QColor& base) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Base, base);
  w->setPalette(pal);
}

QString Panel(const char* control, int i) {
  return QString::fromUtf8(control) + QString::number(i);
}

// Whether a key press produces a character, as the box's character handling
// sees it: printable text, Backspace, Enter, and Ctrl with a letter (the
// control characters of cut, copy and paste). Delete and the arrows produce none.
bool ProducesCharacter(const QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return true;
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return false;
    default:
      break;
  }
  if ((e->modifiers() & Qt::ControlModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) return true;
  const QString t = e->text();
  return !t.isEmpty() && t.at(0).unicode() >= 0x20 && t.at(0).unicode() != 0x7f;
}

}  // namespace

Form1::Form1(program::State& state, platform::Messages& messages, platform::Dialogs& dialogs,
             platform::Clipboard& clipboard, QWidget* parent)
    : QMainWindow(parent), state_(state), messages_(messages), dialogs_(dialogs), clipboard_(clipboard) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(Utf8(text::ui::kTitle));
  setWindowIcon(QIcon(SmileyPicture()));
  createMenu();
  createControls();
  setGeometry(PxX(kDesignLeft), PxY(kDesignTop), PxX(kDesignWidth), PxY(kDesignHeight));
}

Form1::~Form1() = default;

void Form1::createControls() {
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("client"));
  client_->setAutoFillBackground(true);
  QPalette pal = client_->palette();
  pal.setColor(QPalette::Window, kFormBlue);
  client_->setPalette(pal);
  client_->installEventFilter(this);
  setCentralWidget(client_);

  const QFont font = PanelFont();
  for (int i = 1; i <= program::kPanelCount; ++i) {
    flag_[i] = new QLabel(client_);
    flag_[i]->setObjectName(Panel("Flag", i));
    flag_[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    flag_[i]->setFrameShape(QFrame::NoFrame);
    flag_[i]->setAcceptDrops(true);
    flag_[i]->installEventFilter(this);
    SetFlagPicture(i, i);

    sana_[i] = new QLineEdit(client_);
    sana_[i]->setObjectName(Panel("Sana", i));
    sana_[i]->setFont(font);
    QPalette sp = sana_[i]->palette();
    sp.setColor(QPalette::Base, kWhite);
    sp.setColor(QPalette::Text, Qt::black);
    sana_[i]->setPalette(sp);
    sana_[i]->setText(QStringLiteral("Sana"));
    sana_[i]->installEventFilter(this);

    grundform_[i] = new QLabel(client_);
    grundform_[i]->setObjectName(Panel("Grundform", i));
    QPalette gp = grundform_[i]->palette();
    gp.setColor(QPalette::WindowText, Qt::white);
    grundform_[i]->setPalette(gp);
    grundform_[i]->hide();

    lista_[i] = new QListWidget(client_);
    lista_[i]->setObjectName(Panel("Lista", i));
    lista_[i]->setFont(font);
    lista_[i]->setSelectionMode(QAbstractItemView::SingleSelection);
    // A long row is cut at the list's edge; a scroll bar would cost a row.
    lista_[i]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lista_[i]->viewport()->installEventFilter(this);
    connect(lista_[i], &QListWidget::itemSelectionChanged, this, [this, i] { onListaRowChanged(i); });
    connect(lista_[i], &QListWidget::clicked, this, [this, i] {
      // A click on the row that is already selected changes no selection
      // but still counts as selecting it.
      if (clickArmed_[i]) {
        clickArmed_[i] = false;
        SelectRow(i);
      }
    });
    connect(lista_[i], &QListWidget::itemDoubleClicked, this, [this, i] { onListaDoubleClick(i); });
  }

  selitysruutu_ = new QPlainTextEdit(client_);
  selitysruutu_->setObjectName(QStringLiteral("selitysruutu"));
  selitysruutu_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  selitysruutu_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  selitysruutu_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  selitysruutu_->setTabChangesFocus(true);
  SetBase(selitysruutu_, kWhite);
  // The shown text is replaced wholesale by every lookup; an undo step would
  // bring back another entry's explanation.
  selitysruutu_->setUndoRedoEnabled(false);
  selitysruutu_->installEventFilter(this);
  // Every change the user makes counts, not only typed keys: a paste or cut
  // from the box's menu, a middle-click paste, a drop.
  connect(selitysruutu_->document(), &QTextDocument::contentsChange, this,
          [this](int, int removed, int added) {
            if (!settingExplanation_ && (removed != 0 || added != 0)) MarkExplanationChanged(0);
          });
  PlaceTwips(selitysruutu_, 360, 4580, kExplanationWidth, kExplanationHeight);

  timer1_ = new QTimer(this);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  connect(timer1_, &QTimer::timeout, this, [this] { onTimer1Tick(); });
  qtimer_ = new QTimer(this);
  qtimer_->setObjectName(QStringLiteral("Qtimer"));
  qtimer_->setInterval(500);

  QWidget* order[] = {sana_[1],  sana_[2],  sana_[3],  sana_[4],     lista_[1],
                      lista_[2], lista_[3], lista_[4], selitysruutu_};
  for (std::size_t k = 0; k + 1 < std::size(order); ++k) setTabOrder(order[k], order[k + 1]);

  ApplyNormalLayout();
}

void Form1::createMenu() {
  QMenuBar* bar = menuBar();
  auto item = [](QMenu* menu, const char* name, const char* caption) {
    QAction* a = menu->addAction(Utf8(caption));
    a->setObjectName(Utf8(name));
    return a;
  };
  auto submenu = [](QWidget* parentMenu, const char* name, const char* caption) {
    auto* m = new QMenu(Utf8(caption), parentMenu);
    m->setObjectName(Utf8(name));
    m->menuAction()->setObjectName(Utf8(name));
    return m;
  };
  auto separator = [](QMenu* menu, const char* name) { menu->addSeparator()->setObjectName(Utf8(name)); };

  QMenu* muokkaa = submenu(bar, "Muokkaa", "&Edit...");
  bar->addMenu(muokkaa);
  QAction* kopioi = item(muokkaa, "Kopioi", "&Copy");
  kopioi->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  QAction* liita = item(muokkaa, "Liitä", "&Paste");
  liita->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  separator(muokkaa, "huu");
  QMenu* options = submenu(muokkaa, "options", "&Options...");
  muokkaa->addMenu(options);
  QAction* listwords = item(options, "listwords", "&List length: 10");
  QAction* always = item(options, "always", "Always on &Top");
  always->setCheckable(true);
  item(options, "cyrfont", "Cyrillic &Font");
  item(muokkaa, "cyrchar", "&Cyrillic characters");
  separator(muokkaa, "groo");
  QAction* sulje = item(muokkaa, "Sulje", "E&xit");

  QMenu* quick = submenu(bar, "Quick", "&Quick...");
  bar->addMenu(quick);
  item(quick, "SelLang", "&Select...");
  separator(quick, "foo");
  QAction* activate = item(quick, "Activate", "&Activate");
  activate->setCheckable(true);

  QAction* lang = bar->addAction(Utf8("&Languages"));
  lang->setObjectName(QStringLiteral("lang"));
  QAction* tietoja = bar->addAction(Utf8("&About"));
  tietoja->setObjectName(QStringLiteral("Tietoja"));

  connect(listwords, &QAction::triggered, this, [this] { SetListLength(); });
  connect(kopioi, &QAction::triggered, this, [this] { onKopioiClick(); });
  connect(liita, &QAction::triggered, this, [this] { onLiitaClick(); });
  connect(lang, &QAction::triggered, this, [this] { onLangClick(); });
  connect(MenuItem("cyrfont"), &QAction::triggered, this, [this] { onCyrfontClick(); });
  connect(sulje, &QAction::triggered, this, [this] { onSuljeClick(); });
  connect(always, &QAction::triggered, this, [this](bool checked) { SetAlwaysOnTop(checked); });
  // The switch decides the tick itself: the action's own toggle is undone first.
  connect(activate, &QAction::triggered, this, [this, activate](bool checked) {
    activate->setChecked(!checked);
    if (onActivate_) onActivate_();
  });
}

void Form1::onTimer1Tick() {
  // The About box's laughing smiley for 2 s, then the own icon for 60 s.
  if (!state_.iconPhase) {
    setWindowIcon(QIcon(LaughingSmileyPicture()));
    state_.iconPhase = true;
    timer1_->setInterval(kAboutIconMs);
  } else {
    setWindowIcon(QIcon(SmileyPicture()));
    state_.iconPhase = false;
    timer1_->setInterval(kOwnIconMs);
  }
}

QAction* Form1::MenuItem(std::string_view name) const {
  return findChild<QAction*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

void Form1::SetFlagPicture(int i, int language) {
  flag_[i]->setPixmap(FlagPicture(language));
}

void Form1::SetMenuCaptions() {
  namespace ui = text::ui;
  const std::pair<const char*, const char*> captions[] = {
      {"Muokkaa", ui::kMenuEdit},      {"Kopioi", ui::kMenuCopy},    {"Liitä", ui::kMenuPaste},
      {"options", ui::kMenuOptions},   {"always", ui::kMenuAlways},  {"cyrfont", ui::kMenuCyrFont},
      {"cyrchar", ui::kMenuCyrChar},   {"Sulje", ui::kMenuExit},     {"SelLang", ui::kMenuSelLang},
      {"Activate", ui::kMenuActivate}, {"lang", ui::kMenuLanguages}, {"Tietoja", ui::kMenuAbout},
  };
  for (const auto& [name, caption] : captions) MenuItem(name)->setText(Utf8(caption));
  MenuItem("listwords")->setText(Utf8(ui::kListLengthCaption) + QString::number(state_.ListLength));
}

void Form1::PlacePanel(int i, int sanaLeft, int sanaTop, int listaLeft, int listaTop, int flagLeft,
                       int flagTop, int width, int listHeight) {
  PlaceTwips(sana_[i], sanaLeft, sanaTop, width, kSanaHeight);
  PlaceTwips(lista_[i], listaLeft, listaTop, width, listHeight);
  PlaceTwips(flag_[i], flagLeft, flagTop, kFlagWidth, kFlagHeight);
  // The base-form note stands just above the word box, right of a flag
  // that stands above it.
  const int noteLeft = flagTop < sanaTop && flagLeft == sanaLeft ? sanaLeft + kFlagWidth + 60 : sanaLeft;
  PlaceTwips(grundform_[i], noteLeft, sanaTop - kNoteHeight - 15, width - (noteLeft - sanaLeft), kNoteHeight);
}

void Form1::ApplyNormalLayout() {
  constexpr int kWidth = 3375, kListHeight = 1080;
  const int left[] = {0, 360, 3960, 360, 3960};
  const int top[] = {0, 720, 720, 2760, 2760};
  for (int i = 1; i <= program::kPanelCount; ++i)
    PlacePanel(i, left[i], top[i], left[i], top[i] + 360, left[i], top[i] - 560, kWidth, kListHeight);
  PlaceTwips(selitysruutu_, 360, top[3] + 360 + kListHeight + kExplanationGap, kExplanationWidth,
             kExplanationHeight);
}

void Form1::ApplyMaximizedLayout() {
  constexpr int kWidth = 4575, kListHeight = 2760;
  const int left[] = {0, 1200, 6960, 1200, 6960};
  const int top[] = {0, 480, 480, 3840, 3840};
  for (int i = 1; i <= program::kPanelCount; ++i)
    PlacePanel(i, left[i], top[i], left[i], top[i] + 360, left[i] - 960, top[i], kWidth, kListHeight);
  PlaceTwips(selitysruutu_, 3120, 7320, kExplanationWidth, kExplanationHeight);
}

void Form1::ApplyCurrentLayout() {
  const Qt::WindowStates s = windowState();
  if (s & Qt::WindowMinimized) return;
  if (s & Qt::WindowMaximized)
    ApplyMaximizedLayout();
  else
    ApplyNormalLayout();
}

bool Form1::ApplyCyrillicFont(int i, FontFailureMessage failure) {
  if (i < 1 || i > program::kPanelCount) return false;
  // A face the font database does not know fails at the first step, so the
  // panel keeps everything it had.
  if (!dialogs_.FontInstalled(state_.CyrFontName)) {
    if (failure == FontFailureMessage::NoFont)
      messages_.ShowMessage(text::ui::kNoFontBefore + state_.CyrFontName + text::ui::kNoFontAfter,
                            text::ui::kNoFont, platform::MessageIcon::None);
    else
      messages_.ShowMessage(state_.CyrFontName + text::ui::kFontNotInstalled, text::ui::kFontCaption,
                            platform::MessageIcon::None);
    return false;
  }
  QFont f(QString::fromStdString(state_.CyrFontName));
  f.setBold(true);
  f.setPointSizeF(11);
  lista_[i]->setFont(f);
  sana_[i]->setFont(f);
  SetPanelPage(i, text::CodePage::Cyrillic1251);
  ApplyCurrentLayout();
  return true;
}

void Form1::ApplyWesternFont(int i) {
  if (i < 1 || i > program::kPanelCount) return;
  sana_[i]->setFont(PanelFont());
  lista_[i]->setFont(PanelFont());
  SetPanelPage(i, text::CodePage::Western1252);
  ApplyCurrentLayout();
}

void Form1::SetPanelPage(int i, text::CodePage page) {
  const text::CodePage old = page_[i];
  if (old == page) return;
  page_[i] = page;
  // The codes stay; only the characters they are shown as change.
  const auto reshow = [old, page](const QString& s) {
    return forms::ToWidgetText(forms::FromWidgetText(s, old), page);
  };
  sana_[i]->setText(reshow(sana_[i]->text()));
  const bool wasFilling = filling_;
  filling_ = true;
  for (int r = 0; r < lista_[i]->count(); ++r)
    lista_[i]->item(r)->setText(reshow(lista_[i]->item(r)->text()));
  filling_ = wasFilling;
}

void Form1::OnMainWindowStateChange() {
  const Qt::WindowStates s = windowState();
  if (s & Qt::WindowMinimized) return;
  // Glance ends when the window is restored or maximised; its owner does it.
  if (onGlanceEnd_) onGlanceEnd_();
  if (s & Qt::WindowMaximized)
    ApplyMaximizedLayout();
  else
    ApplyNormalLayout();
}

QString Form1::ToWidgetText(std::string_view codes) {
  return forms::ToWidgetText(codes);
}

std::string Form1::FromWidgetText(const QString& text) {
  return forms::FromWidgetText(text);
}

std::string Form1::SanaCodes(int i) const {
  return forms::FromWidgetText(sana_[i]->text(), page_[i]);
}

void Form1::SetSanaCodes(int i, std::string_view codes) {
  // Setting the same text again would only lay it out again (and drop the
  // box's selection); lookups often leave "?" where "?" stood.
  const QString t = forms::ToWidgetText(codes, page_[i]);
  if (sana_[i]->text() != t) sana_[i]->setText(t);
}

void Form1::SetExplanationText(const QString& t) {
  // Through a cursor, which spares the document's full reset; not at all
  // when the box already shows the text.
  QTextDocument* doc = selitysruutu_->document();
  if (doc->toPlainText() == t) return;
  QTextCursor all(doc);
  all.select(QTextCursor::Document);
  settingExplanation_ = true;
  all.insertText(t);
  settingExplanation_ = false;
}

void Form1::ClearResultRows() {
  filling_ = true;
  for (int i = 1; i <= program::kPanelCount; ++i) lista_[i]->clear();
  sort_.clear();
  idList_.clear();
  filling_ = false;
}

void Form1::LookUpWord(int p) {
  if (p < 1 || p > program::kPanelCount) return;
  // The other word boxes are emptied and then given their texts within this
  // call; only the final text is set, since nothing is drawn in between.
  ClearResultRows();
  state_.CurrentEntryId = 0;

  const std::string typed = SanaCodes(p);
  SetSanaCodes(p, text::ToLower(typed, text::PageOfLanguage(state_.PanelLang[p])));

  lookup::LookupResult result;
  if (state_.dbs.kaikki && state_.dbs.omat)
    result = lookup::LookUpWithBaseForms(*state_.dbs.kaikki, *state_.dbs.omat, state_.PanelLang, p, typed,
                                         state_.ListLength, state_.BaseFormsInUse());
  else
    result.wordBoxes.fill(std::string(lookup::kNoMatch));

  filling_ = true;
  std::array<QStringList, program::kPanelCount> panelRows;
  sort_.reserve(result.rows.size());
  idList_.reserve(result.rows.size());
  for (lookup::ResultRow& row : result.rows) {
    for (int i = 1; i <= program::kPanelCount; ++i)
      panelRows[i - 1].append(forms::ToWidgetText(row.panels[i], page_[i]));
    sort_.push_back(std::move(row.sortText));
    idList_.push_back(row.id);
  }
  for (int i = 1; i <= program::kPanelCount; ++i) {
    lista_[i]->addItems(panelRows[i - 1]);
    // A filled list starts at its first row, so the four lists line up row
    // for row; clearing keeps the old scroll position until the next layout.
    lista_[i]->scrollToTop();
  }
  filling_ = false;

  for (int i = 1; i <= program::kPanelCount; ++i)
    if (i != p) SetSanaCodes(i, result.wordBoxes[i]);
  state_.CurrentEntryId = result.exactMatch ? result.currentEntryId : 0;
  for (int i = 1; i <= program::kPanelCount; ++i)
    ShowBaseFormNote(i, i == p ? result : lookup::LookupResult{});
  if (!result.exactMatch) SetExplanationText(QString());
  const int explanationError = ShowExplanation();
  // One box for one lookup: the dictionary's error before the explanation's.
  if (result.error != 0) {
    TellReadError(result.error);
  } else if (explanationError != 0) {
    TellReadError(explanationError, text::ui::kExplanationReadError);
  }
}

void Form1::ShowBaseFormNote(int i, const lookup::LookupResult& result) {
  if (!result.baseForm) {
    grundform_[i]->hide();
    return;
  }
  const lookup::BaseFormUse& b = *result.baseForm;
  const text::CodePage page = text::PageOfLanguage(state_.PanelLang[i]);
  std::string used = text::ui::kBaseFormArrow + text::CodesToUtf8(b.used.word, page);
  if (b.used.origin == baseforms::Origin::CompoundPart) used += text::ui::kCompoundPartNote;
  // The note has the width of its word box: a typed word too long to stand
  // in it too is left out (the box below shows it), so that the base form
  // stays in view; the whole note is the tip.
  const QString typed = QString::fromStdString(text::CodesToUtf8(b.typed, page));
  const QString tail = QString::fromStdString(used);
  const QFontMetrics metrics(grundform_[i]->font());
  const int width = grundform_[i]->width();
  const QString note = metrics.horizontalAdvance(typed + tail) <= width
                           ? typed + tail
                           : metrics.elidedText(tail.trimmed(), Qt::ElideRight, width);
  grundform_[i]->setText(note);
  grundform_[i]->setToolTip(typed + tail);
  grundform_[i]->show();
}

void Form1::SelectRow(int p) {
  // The nested selections of the other lists run inside this one; an
  // engine error any of them meets is told once, when the outermost ends.
  // The boxes show the selected row now, no longer the typed word.
  if (selectDepth_ == 0)
    for (int i = 1; i <= program::kPanelCount; ++i) grundform_[i]->hide();
  ++selectDepth_;
  SelectRowOf(p);
  if (--selectDepth_ == 0 && selectError_ != 0) {
    const int error = selectError_;
    selectError_ = 0;
    const bool ofExplanation = selectErrorOfExplanation_;
    selectErrorOfExplanation_ = false;
    TellReadError(error, ofExplanation ? text::ui::kExplanationReadError : text::ui::kDictionaryReadError);
  }
}

void Form1::SelectRowOf(int p) {
  const int row = lista_[p]->currentRow();
  for (int i = 1; i <= program::kPanelCount; ++i) {
    if (i == p) continue;
    // Runs SelectRow(i) at once when the selection of Lista(i) changes.
    if (row >= 0 && row < lista_[i]->count()) lista_[i]->setCurrentRow(row);
    const QListWidgetItem* selected = lista_[i]->currentItem();
    sana_[i]->setText(selected && selected->isSelected() ? selected->text() : QString());
  }
  if (!state_.dbs.kaikki) return;
  int error = 0;
  const auto id = lookup::SelectRowEntry(*state_.dbs.kaikki, state_.PanelLang[p], SanaCodes(p), &error);
  if (error != 0 && selectError_ == 0) selectError_ = error;
  if (id) {
    state_.CurrentEntryId = *id;
    const int explanationError = ShowExplanation();
    if (explanationError != 0 && selectError_ == 0) {
      selectError_ = explanationError;
      selectErrorOfExplanation_ = true;
    }
  }
}

void Form1::PickRow(int p) {
  const QListWidgetItem* selected = lista_[p]->currentItem();
  if (!selected) return;
  SetSanaCodes(p, lookup::PickRowWord(forms::FromWidgetText(selected->text(), page_[p]),
                                      text::PageOfLanguage(state_.PanelLang[p])));
  LookUpWord(p);
}

void Form1::SetListLength() {
  const std::optional<std::string> answer =
      dialogs_.InputBox(this, text::ui::kListLengthPrompt, text::ui::kTitle, text::ui::kListLengthDefault);
  if (!answer) return;
  const lookup::ListLengthAnswer read =
      lookup::ReadListLength(text::Utf8ToCodes(*answer, text::CodePage::Western1252));
  switch (read.outcome) {
    case lookup::ListLengthAnswer::Outcome::Unchanged:
      return;
    case lookup::ListLengthAnswer::Outcome::OutOfRange:
      messages_.ShowMessage(text::ui::kListLengthRange, text::ui::kTitle, platform::MessageIcon::None);
      return;
    case lookup::ListLengthAnswer::Outcome::Accepted:
      state_.ListLength = static_cast<std::int16_t>(read.length);
      MenuItem("listwords")
          ->setText(Utf8(text::ui::kListLengthCaption) + QString::fromStdString(read.number));
      LookUpWord(state_.ActivePanel);
      return;
  }
}

void Form1::SetExplanationsAvailable(bool available) {
  selitysruutu_->setVisible(available);
}

int Form1::ShowExplanation() {
  if (state_.CurrentEntryId == 0 || selitysruutu_->isHidden() || !state_.dbs.selitys) return 0;
  int error = 0;
  const std::string text = data::ReadExplanation(*state_.dbs.selitys, state_.CurrentEntryId, &error);
  // A failed read shows an empty box, as an entry without an explanation.
  SetExplanationText(ToWidgetText(text));
  return error;
}

bool Form1::MarkExplanationChanged(int key) {
  if (explanation_.Mark(state_.CurrentEntryId)) SetBase(selitysruutu_, kYellow);
  return key != 13;
}

bool Form1::SaveExplanation(bool tellFailure) {
  if (!explanation_.changed()) return true;
  const data::ExplanationEdit::Saved saved = explanation_.Save(
      state_.dbs.selitys.get(), state_.CurrentEntryId, FromWidgetText(selitysruutu_->toPlainText()));
  switch (saved) {
    case data::ExplanationEdit::Saved::Done:
      SetBase(selitysruutu_, kWhite);
      return true;
    case data::ExplanationEdit::Saved::Failed:
      // The text and the yellow colour stay, so the next focus loss tries again.
      if (tellFailure) messages_.ShowMessage(text::ui::kExplanationNotSaved, text::ui::kTitle);
      return false;
    case data::ExplanationEdit::Saved::Busy:
      return false;
  }
  return false;
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  for (int i = 1; i <= program::kPanelCount; ++i) {
    if (watched == sana_[i]) {
      if (type == QEvent::ShortcutOverride && IsMenuShortcut(static_cast<QKeyEvent*>(event))) {
        // The menu's shortcut keys reach the menu before the box: left
        // unclaimed here, Ctrl+V runs Paste (with its lookup) rather than
        // the box's own paste.
        event->ignore();
        return true;
      }
      if (type == QEvent::KeyPress) {
        bool swallow = false;
        onSanaKeyPress(i, static_cast<QKeyEvent*>(event), swallow);
        if (swallow) return true;
      } else if (type == QEvent::FocusIn) {
        QMainWindow::eventFilter(watched, event);
        onSanaGotFocus(i);
        // A click that gives the focus goes on to place the cursor and would
        // undo the selection; select again once it has been handled.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
          QTimer::singleShot(0, sana_[i], [box = sana_[i]] {
            if (box->hasFocus()) box->selectAll();
          });
      }
      return false;
    }
    if (lista_[i] && watched == lista_[i]->viewport() && type == QEvent::MouseButtonPress) {
      clickArmed_[i] = true;
      return false;
    }
  }
  for (int i = 1; i <= program::kPanelCount; ++i) {
    if (watched != flag_[i]) continue;
    // Only a flag of the language dialog counts: it gets the border while
    // over the flag, and its drop sets the panel's language.
    if (type == QEvent::DragEnter) {
      auto* e = static_cast<QDragEnterEvent*>(event);
      if (!Langsel::FlagDropLanguage(e->mimeData())) return false;
      flag_[i]->setFrameShape(QFrame::Box);
      flag_[i]->setLineWidth(1);
      e->acceptProposedAction();
      return true;
    }
    if (type == QEvent::DragMove) {
      auto* e = static_cast<QDragMoveEvent*>(event);
      if (!Langsel::FlagDropLanguage(e->mimeData())) return false;
      e->acceptProposedAction();
      return true;
    }
    if (type == QEvent::DragLeave) {
      flag_[i]->setFrameShape(QFrame::NoFrame);
      return true;
    }
    if (type == QEvent::Drop) {
      auto* e = static_cast<QDropEvent*>(event);
      const std::optional<int> language = Langsel::FlagDropLanguage(e->mimeData());
      if (!language) return false;
      e->acceptProposedAction();
      DropFlag(i, *language, Langsel::FlagDropPicture(e->mimeData()));
      return true;
    }
    return false;
  }
  if (watched == client_ && type == QEvent::MouseButtonPress &&
      !client_->childAt(static_cast<QMouseEvent*>(event)->position().toPoint())) {
    // Only a press on the background itself: one a control left unhandled
    // (the explanation box ignores the right button) comes here too.
    auto* e = static_cast<QMouseEvent*>(event);
    int buttons = 0;
    if (e->button() == Qt::LeftButton) buttons = 1;
    if (e->button() == Qt::RightButton) buttons = 2;
    if (e->button() == Qt::MiddleButton) buttons = 4;
    // Mouse positions on the window count from its top-left corner.
    const QPoint at = e->globalPosition().toPoint() - platform::OuterGeometry(this).topLeft();
    OnMainWindowRightButton(buttons, platform::PixelsToTwipsX(at.x()), platform::PixelsToTwipsY(at.y()));
    return false;
  }
  if (watched == selitysruutu_ && selitysruutu_) {
    if (type == QEvent::KeyPress) {
      bool swallow = false;
      onSelitysruutuKeyPress(static_cast<QKeyEvent*>(event), swallow);
      return swallow;
    }
    if (type == QEvent::FocusOut) onSelitysruutuLostFocus(static_cast<QFocusEvent*>(event));
  }
  return QMainWindow::eventFilter(watched, event);
}

void Form1::onSanaKeyPress(int i, QKeyEvent* event, bool& swallow) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      swallow = true;
      const std::string codes = SanaCodes(i);
      if (!codes.empty() && static_cast<std::uint8_t>(codes[0]) > 32) LookUpWord(i);
      break;
    }
    case Qt::Key_Escape:
      swallow = true;
      sana_[i]->clear();
      grundform_[i]->hide();  // it named the word the box held
      break;
    default:
      break;
  }
}

bool Form1::IsMenuShortcut(const QKeyEvent* event) const {
  const QKeySequence typed(QKeyCombination(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key())));
  const QList<QAction*> actions = findChildren<QAction*>();
  return std::any_of(actions.begin(), actions.end(), [&typed](const QAction* a) {
    return a->isEnabled() && !a->shortcut().isEmpty() &&
           a->shortcut().matches(typed) == QKeySequence::ExactMatch;
  });
}

void Form1::onKopioiClick() {
  const int p = state_.ActivePanel;
  clipboard_.Clear();
  clipboard_.SetText(text::CodesToUtf8(SanaCodes(p), page_[p]));
}

void Form1::onLiitaClick() {
  const int p = state_.ActivePanel;
  const std::string pasted = clipboard_.HasText() ? clipboard_.Text() : std::string();
  const std::string codes = text::Utf8ToCodes(pasted, page_[p]);
  // Shorter than 40 characters, counted as the box counts them.
  if (codes.empty() || codes.size() >= 40) return;
  SetSanaCodes(p, codes);
  LookUpWord(p);
}

void Form1::TellReadError(int code, const char* what) {
  messages_.ShowMessage(std::string(what) + data::EngineErrorText(code) + " (" + std::to_string(code) + ")",
                        text::ui::kTitle, platform::MessageIcon::None);
}

void Form1::SetAlwaysOnTop(bool on) {
  state_.OnTop = on ? settings::kOnTop : 0;
  // The check mark follows the window's stacking, which SetWindowPos changes.
  platform::SetWindowPos(this, on ? platform::HWND_TOPMOST : platform::HWND_NOTOPMOST, 0, 0, 0, 0,
                         platform::SWP_NOMOVE | platform::SWP_NOSIZE);
  MenuItem("always")->setChecked(on);
}

bool Form1::AlwaysOnTop() const {
  return state_.OnTop == settings::kOnTop;
}

void Form1::MakeNormalWhileDialogOpen() {
  // The tick stays; the dialog puts the window on top again when it goes.
  if (AlwaysOnTop())
    platform::SetWindowPos(this, platform::HWND_NOTOPMOST, 0, 0, 0, 0,
                           platform::SWP_NOMOVE | platform::SWP_NOSIZE);
}

void Form1::onLangClick() {
  ShowAt(Langsel::kWidth / 2, Langsel::kHeight);
}

void Form1::ShowAt(int x, int y) {
  QWidget* dialog = languageDialog_ ? languageDialog_() : nullptr;
  if (!dialog) return;
  MakeNormalWhileDialogOpen();
  const QRect main = platform::OuterGeometry(this);
  const int left = platform::PixelsToTwipsX(main.left()) + x - Langsel::kWidth / 2;
  const int top = platform::PixelsToTwipsY(main.top()) + y - Langsel::kHeight / 2;
  // Not kept inside the screen.
  dialog->move(platform::TwipsToPixelsX(left), platform::TwipsToPixelsY(top));
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
  dialog->setFocus();
}

void Form1::OnMainWindowRightButton(int buttons, int x, int y) {
  if (buttons & 2) ShowAt(x, y);
}

void Form1::onCyrfontClick() {
  QWidget* dialog = cyrFontDialog_ ? cyrFontDialog_() : nullptr;
  if (!dialog) return;
  MakeNormalWhileDialogOpen();
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
}

void Form1::DropFlag(int i, int language, const QPixmap& picture) {
  if (i < 1 || i > program::kPanelCount || language < settings::kMinLanguage ||
      language > settings::kMaxLanguage)
    return;
  flag_[i]->setPixmap(picture.isNull() ? FlagPicture(language) : picture);
  flag_[i]->setFrameShape(QFrame::NoFrame);
  state_.PanelLang[i] = static_cast<std::int16_t>(language);
  // The fonts first: a list's height follows its font. A face that cannot be
  // set skips only the font; sizes, focus and the lookup follow.
  if (language == text::kRussian) {
    if (!ApplyCyrillicFont(i, FontFailureMessage::FlagDrop)) ApplyCurrentLayout();
  } else {
    ApplyWesternFont(i);
  }
  sana_[state_.ActivePanel]->setFocus();
  // Only once a lookup (of the window or of the quick translation) has
  // chosen an index on the dictionary.
  if (state_.dbs.kaikki && !state_.dbs.kaikki->IndexName().empty()) LookUpWord(state_.ActivePanel);
}

void Form1::onSanaGotFocus(int i) {
  state_.ActivePanel = static_cast<std::int16_t>(i);
  sana_[i]->selectAll();
}

void Form1::onListaRowChanged(int i) {
  clickArmed_[i] = false;
  if (filling_) return;
  const QListWidgetItem* current = lista_[i]->currentItem();
  if (!current || !current->isSelected()) return;
  SelectRow(i);
}

void Form1::onListaDoubleClick(int i) {
  PickRow(i);
}

void Form1::onSelitysruutuKeyPress(QKeyEvent* event, bool& swallow) {
  if (ProducesCharacter(event)) {
    const int key = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) ? 13 : 0;
    swallow = !MarkExplanationChanged(key);
  }
}

void Form1::onSelitysruutuLostFocus(QFocusEvent* event) {
  // Only a move to another control of this window counts; opening a menu or
  // switching to another window leaves the text pending.
  switch (event->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
      return;
    default:
      SaveExplanation();
  }
}

bool Form1::SaveBeforeLeaving() {
  if (SaveExplanation(false)) return true;
  const std::string path = data::RecoveryPath();
  if (!messages_.AskYesNo(text::ui::kLeaveUnsaved + path, text::ui::kTitle)) return false;
  if (data::KeepUnsavedExplanation(path, state_.CurrentEntryId, FromWidgetText(selitysruutu_->toPlainText())))
    return true;
  messages_.ShowMessage(text::ui::kRecoveryFailed + path + text::ui::kRecoveryFailedEnd, text::ui::kTitle);
  return false;
}

void Form1::onSuljeClick() {
  if (!SaveBeforeLeaving()) return;
  if (onExit_) onExit_();
}

void Form1::onActivated() {
  if (leftForOwnWindow_ && isVisible()) sana_[state_.ActivePanel]->setFocus(Qt::OtherFocusReason);
}

void Form1::closeEvent(QCloseEvent* event) {
  if (!SaveBeforeLeaving()) {
    event->ignore();
    return;
  }
  if (onFrameClose_) onFrameClose_();
  event->accept();
}

void Form1::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) {
    OnMainWindowStateChange();
  } else if (event->type() == QEvent::ActivationChange) {
    if (isActiveWindow())
      onActivated();
    else
      leftForOwnWindow_ = QApplication::activeWindow() != nullptr;
  }
}

void Form1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  OnMainWindowStateChange();
}

}  // namespace forms
