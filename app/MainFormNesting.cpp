// TMainForm: the sheet layouts in the chosen nesting mode, the yield, and the worker thread
// that searches the best layouts while the window stays responsive.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <memory>

#include "app/MainForm.h"
#include "app/NestingJob.h"
#include "cad/widget/TCadDraw.h"
#include "cone/BestNesting.h"

namespace {

// The progress bar shows only for a search that takes longer than this.
constexpr int kProgressDelayMs = 200;
constexpr int kProgressPollMs = 50;

}  // namespace

bool TMainForm::best_nesting() const { return NestingMode->currentIndex() == 1; }

QString TMainForm::yield_text() const {
  const double w = state.sheet_width, h = state.sheet_height;
  if (!(w > 0 && h > 0)) return QString();
  auto percent = [this](double y) {
    return QString::number(100 * y, 'f', 1).replace(QLatin1Char('.'), locale().decimalPoint()) +
           QStringLiteral(" %");
  };
  QString text =
      QStringLiteral("Yield: ") + percent(nesting::sheet_yield(state, state.count_upright, w, h));
  if (w != h)
    text += QStringLiteral(" / ") + percent(nesting::sheet_yield(state, state.count_turned, h, w));
  return text;
}

void TMainForm::lay_out_sheets() {
  cancel_nesting();
  CadDraw2->Elements().Clear();
  YieldLabel->clear();
  const bool has_sheet = state.sheet_width > 0 && state.sheet_height > 0;
  if (!best_nesting() || !has_sheet) {
    std::vector<std::string> messages;
    build_sheet_drawing(*CadDraw2, state, drawing_colors(), CadCalc1, messages);
    show_sheet_results(messages);
    return;
  }
  // The best layouts: searched in a worker thread on a copy of the state; the counts show
  // when it ends, the progress bar while it runs longer than kProgressDelayMs.
  Label17->setText(QStringLiteral("Searching the best layout ..."));
  CadDraw2->Redraw();
  auto job = std::make_unique<NestingJob>();
  job->state = state;
  NestingJob* j = job.get();
  j->clock.start();
  j->thread = QThread::create([j] {
    TCadCalc calc;
    j->result = nesting::best_layouts(j->state, calc, [j](double done) {
      j->permille.store(static_cast<int>(1000 * done));
      return !j->cancel.load();
    });
  });
  // By number, not address: a finished signal still queued for a job that was stopped never
  // finishes the job that came after it.
  static uint64_t jobs_started = 0;
  j->number = ++jobs_started;
  connect(j->thread, &QThread::finished, this, [this, n = j->number] { finish_nesting(n); });
  nesting_job_ = std::move(job);
  if (!nesting_timer_) {
    nesting_timer_ = new QTimer(this);
    nesting_timer_->setInterval(kProgressPollMs);
    connect(nesting_timer_, &QTimer::timeout, this, &TMainForm::show_nesting_progress);
  }
  nesting_timer_->start();
  j->thread->start();
}

void TMainForm::show_nesting_progress() {
  if (!nesting_job_) return;
  if (nesting_job_->clock.elapsed() < kProgressDelayMs) return;
  NestingProgress->setValue(nesting_job_->permille.load() / 10);
  NestingProgress->show();
}

void TMainForm::finish_nesting(uint64_t number) {
  // A job that was cancelled, or already finished by wait_for_nesting, is gone.
  if (!nesting_job_ || nesting_job_->number != number) return;
  std::unique_ptr<NestingJob> done = std::move(nesting_job_);
  end_nesting_job(*done);
  std::vector<std::string> messages;
  build_best_sheet_drawing(*CadDraw2, state, drawing_colors(), done->result, messages);
  show_sheet_results(messages);
}

void TMainForm::end_nesting_job(NestingJob& job) {
  job.thread->wait();
  delete job.thread;
  job.thread = nullptr;
  if (nesting_timer_) nesting_timer_->stop();
  NestingProgress->hide();
}

void TMainForm::show_sheet_results(const std::vector<std::string>& messages) {
  for (const std::string& m : messages) show_message(QString::fromStdString(m));
  Label17->setText(sheet_count_text());
  YieldLabel->setText(yield_text());
  zoom_all(DrawingCanvas::Sheet);
}

void TMainForm::wait_for_nesting() {
  if (!nesting_job_) return;
  nesting_job_->thread->wait();
  finish_nesting(nesting_job_->number);
}

void TMainForm::cancel_nesting() {
  if (!nesting_job_) return;
  std::unique_ptr<NestingJob> job = std::move(nesting_job_);
  job->cancel.store(true);
  job->thread->disconnect(this);
  end_nesting_job(*job);
  if (Label17->text().startsWith(QStringLiteral("Searching")))
    Label17->setText(QStringLiteral("---"));
}
