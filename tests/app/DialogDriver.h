// Answers the modal dialogs a command opens: file dialogs get a file (or are cancelled),
// message boxes are answered Yes or OK; what each dialog showed is kept for the test.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <vector>

struct SeenFileDialog {
  QString name;
  QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
  QStringList filters;
  QString folder;
  QString suffix;
  QString preset_name;
};

struct DialogsSeen {
  std::vector<SeenFileDialog> file_dialogs;
  QStringList messages;
};

class DialogDriver {
 public:
  // An empty file cancels every file dialog.
  explicit DialogDriver(QString file = QString()) : file_(std::move(file)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
    timer_.start();
  }

  DialogsSeen seen;

 private:
  void answer() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) return;
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      seen.messages.append(box->text());
      if (QAbstractButton* yes = box->button(QMessageBox::Yes))
        yes->click();
      else
        box->accept();
      return;
    }
    if (auto* dlg = qobject_cast<QFileDialog*>(w)) {
      if (dlg == handled_) {  // refused the file it was given: do not loop
        dlg->reject();
        return;
      }
      handled_ = dlg;
      auto* name_edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      seen.file_dialogs.push_back({dlg->objectName(), dlg->acceptMode(), dlg->nameFilters(),
                                   dlg->directory().absolutePath(), dlg->defaultSuffix(),
                                   name_edit ? name_edit->text() : QString()});
      if (file_.isEmpty()) {
        dlg->reject();
      } else {
        dlg->selectFile(file_);
        // Accepted from the event loop, not from this timer: a question the dialog asks
        // (replace the file?) runs its own loop, in which this timer must fire again.
        QMetaObject::invokeMethod(
            dlg, [dlg] { static_cast<QDialog*>(dlg)->accept(); }, Qt::QueuedConnection);
      }
    }
  }

  QString file_;
  QPointer<QFileDialog> handled_;
  QTimer timer_;
};

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const QByteArray& value)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    if (value.isNull())
      qunsetenv(name);
    else
      qputenv(name, value);
  }
  ~ScopedEnv() {
    if (had_)
      qputenv(name_, old_);
    else
      qunsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  bool had_;
  QByteArray old_;
};
