/*
 * Shows one transient notice at a time in a child overlay at the bottom centre of a window.
 * showNotice fills the label and the optional buttons, then sizes and places the overlay. It also
 * starts a single-shot timer whose timeout dismisses the notice. A new call replaces the notice on
 * screen along with its action. An event filter on the window places the overlay again on each
 * resize while a notice shows. The action button dismisses the notice before it runs the stored
 * action.
 */
#include "ui/shell/notice_area.h"

#include <QAccessible>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <utility>

#include "ui/icons.h"
#include "ui/theme.h"

namespace vorq {
namespace {

constexpr int kBottomMargin = 16;
constexpr int kSideMargin = 16;
// The width range for a notice; both bounds shrink to the window's usable width when the window is
// narrower.
constexpr int kMinimumWidth = 344;
constexpr int kMaximumWidth = 640;

}  // namespace

NoticeArea::NoticeArea(QWidget* window)
    : QWidget(window),
      _window(window),
      _frame(new QFrame(this)),
      _text(new QLabel(_frame)),
      _actionButton(new QPushButton(_frame)),
      _closeButton(new QToolButton(_frame)),
      _timer(new QTimer(this)) {
  setAttribute(Qt::WA_StyledBackground, true);
  _frame->setObjectName(QStringLiteral("notice"));
  _frame->setAttribute(Qt::WA_StyledBackground, true);
  _text->setObjectName(QStringLiteral("notice-text"));
  _text->setWordWrap(true);
  _text->setTextFormat(Qt::PlainText);
  _text->setFont(Theme::bodyMedium());
  _actionButton->setObjectName(QStringLiteral("notice-action"));
  // Not auto-default, so focusing it never makes it the button that Enter presses.
  _actionButton->setAutoDefault(false);
  _closeButton->setObjectName(QStringLiteral("notice-close"));
  _closeButton->setIcon(icon(IconName::close, Theme::colors().inverseOnSurface));
  _closeButton->setIconSize(QSize(Theme::kIconSize, Theme::kIconSize));
  _closeButton->setFixedSize(Theme::kIconButtonSize, Theme::kIconButtonSize);
  _closeButton->setAutoRaise(true);
  _closeButton->setToolTip(QStringLiteral("Cerrar"));
  _closeButton->setAccessibleName(QStringLiteral("Cerrar"));

  auto* row = new QHBoxLayout(_frame);
  row->setContentsMargins(16, 6, 8, 6);
  row->setSpacing(8);
  row->addWidget(_text, 1);
  row->addWidget(_actionButton);
  row->addWidget(_closeButton);
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(_frame);

  _timer->setSingleShot(true);
  connect(_timer, &QTimer::timeout, this, &NoticeArea::dismiss);
  connect(_actionButton, &QPushButton::clicked, this, &NoticeArea::_runAction);
  connect(_closeButton, &QToolButton::clicked, this, &NoticeArea::dismiss);
  // Watching the window's events is how the overlay follows its resizes.
  window->installEventFilter(this);
  // Starts hidden; _showing stays false until showNotice.
  hide();
}

void NoticeArea::showNotice(Notice notice) {
  // Stopping first keeps a replaced notice's pending timeout from closing the new one.
  _timer->stop();
  _text->setText(notice.text);
  // A replaced notice's action is dropped without running.
  _action = std::move(notice.action);
  _actionButton->setText(notice.actionText);
  _actionButton->setVisible(!notice.actionText.isEmpty());
  _closeButton->setVisible(notice.closable);
  _duration = notice.duration;
  _showing = true;
  // Placement comes after the text and the button visibility are set, because the preferred width
  // measures them.
  _place();
  show();
  raise();
  // A duration of zero or less starts no timer, so the notice stays until it is closed or
  // replaced.
  if (_duration.count() > 0) _timer->start(_duration);

  // Screen readers announce the notice as it appears.
  _text->setAccessibleName(notice.text);
  QAccessibleEvent alert(_frame, QAccessible::Alert);
  QAccessible::updateAccessibility(&alert);
  emit noticeShown(notice.text);
}

void NoticeArea::dismiss() {
  // A second call does nothing, so noticeDismissed is emitted once per notice.
  if (!_showing) return;
  _timer->stop();
  _showing = false;
  // Clearing the action releases whatever it captured.
  _action = nullptr;
  _duration = std::chrono::milliseconds{0};
  hide();
  emit noticeDismissed();
}

QString NoticeArea::currentText() const {
  return _showing ? _text->text() : QString();
}

std::chrono::milliseconds NoticeArea::currentDuration() const {
  return _duration;
}

void NoticeArea::_runAction() {
  // The action may show the next notice; closing this one first keeps that one on screen.
  std::function<void()> action = std::move(_action);
  // The action was moved out first because dismiss clears _action.
  dismiss();
  if (action) action();
}

int NoticeArea::_preferredWidth() const {
  // The text on one line if the window allows; a wrapping label's own hint is far narrower.
  const QMargins margins = _frame->layout()->contentsMargins();
  const int spacing = _frame->layout()->spacing();
  // Example: margins 16 + 8 and a text advance of 200 give 226. A visible action button with a
  // hint of 80 and spacing 8 brings it to 314.
  int width = margins.left() + margins.right() + _text->fontMetrics().horizontalAdvance(_text->text()) + 2;
  // isHidden is used, not isVisible, because this runs from _place before show(), while the area
  // itself may still be hidden.
  if (!_actionButton->isHidden()) width += spacing + _actionButton->sizeHint().width();
  if (!_closeButton->isHidden()) width += spacing + _closeButton->width();
  return width;
}

void NoticeArea::_place() {
  // Example: a 600-pixel window leaves 568 available. A preferred width of 226 is raised to 344
  // and one of 900 is cut to 568. In a 300-pixel window both bounds become 268.
  const int available = std::max(_window->width() - 2 * kSideMargin, 0);
  const int width =
      std::clamp(_preferredWidth(), std::min(kMinimumWidth, available), std::min(kMaximumWidth, available));
  // The height follows the chosen width through the wrapping label's height-for-width, falling
  // back to the size hint.
  const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
  // Coordinates are in the window's space, since the area is its child: centred horizontally,
  // kBottomMargin above the bottom edge.
  setGeometry((_window->width() - width) / 2, _window->height() - height - kBottomMargin, width, height);
}

bool NoticeArea::eventFilter(QObject* watched, QEvent* event) {
  // Only resizes while a notice shows trigger placement; the event is passed on unfiltered.
  if (watched == _window && event->type() == QEvent::Resize && _showing) _place();
  return QWidget::eventFilter(watched, event);
}

}  // namespace vorq
