// Shared helpers for the window tests: the offscreen application and modal dialog answering.
#pragma once

#include <sys/resource.h>
#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <functional>

inline QApplication* test_app() {
  static int argc = 1;
  static char name[] = "taperlay_app_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Files written by tests go to a scratch user-files folder, never the real one.
    static QTemporaryDir user_files;
    qputenv("TAPERLAY_USER_FILES", user_files.path().toUtf8());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    return new QApplication(argc, argv);
  }();
  return app;
}

// Answers every message box that opens while it lives and keeps its text.
class MessageCatcher {
 public:
  MessageCatcher() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        texts.append(box->text());
        box->accept();
      }
    });
    timer_.start();
  }
  QStringList texts;

 private:
  QTimer timer_;
};

// While it lives, files cannot grow beyond `bytes`, so a save that needs more fails (also as
// root), with "File too large" rather than the signal that would end the program.
class SmallFileLimit {
 public:
  explicit SmallFileLimit(rlim_t bytes = 256) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit r = old_;
    r.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &r);
  }
  ~SmallFileLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, handler_);
  }
  SmallFileLimit(const SmallFileLimit&) = delete;
  SmallFileLimit& operator=(const SmallFileLimit&) = delete;

 private:
  rlimit old_{};
  void (*handler_)(int) = nullptr;
};
