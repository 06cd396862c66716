// The application's printer.
#include "cad/widget/CadPrinter.h"

#include <QPainter>
#include <QPrinter>

// The function-local static is built on the first call and destroyed at program exit.
TCadPrinter& TCadPrinter::Instance() {
  static TCadPrinter printer;
  return printer;
}

TCadPrinter::TCadPrinter() = default;

TCadPrinter::~TCadPrinter() {
  // A document still open at exit is ended before the painter and printer are destroyed.
  if (painter_) painter_->end();
}

QPrinter& TCadPrinter::Printer() {
  // The printer is made lazily, at printer resolution, so page sizes come in printer pixels.
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::PrinterResolution);
  return *printer_;
}

void TCadPrinter::SetPrinter(std::unique_ptr<QPrinter> printer) {
  // The call is ignored while a document is open, because the painter draws on the current
  // printer.
  if (painter_) return;
  printer_ = std::move(printer);
}

void TCadPrinter::SetTitle(const QString& title) {
  if (!Printing()) Printer().setDocName(title);
}

bool TCadPrinter::BeginDoc() {
  // A second BeginDoc keeps the open painter, so the first EndDoc that follows ends the whole
  // document.
  if (painter_) return true;
  auto p = std::make_unique<QPainter>();
  // On failure the new painter is discarded, painter_ stays null and Printing() stays false.
  if (!p->begin(&Printer())) return false;
  p->setRenderHint(QPainter::Antialiasing, true);
  painter_ = std::move(p);
  return true;
}

void TCadPrinter::EndDoc() {
  if (!painter_) return;
  painter_->end();
  painter_.reset();
}

void TCadPrinter::Abort() {
  if (!painter_) return;
  // The job is aborted before the painter ends, so the page is not finished and sent.
  Printer().abort();
  painter_->end();
  painter_.reset();
}

int TCadPrinter::PageWidth() {
  // The paintable area of the page layout is measured in device pixels at the printer's resolution
  // and truncated to an int.
  return static_cast<int>(Printer().pageLayout().paintRectPixels(Printer().resolution()).width());
}

int TCadPrinter::PageHeight() {
  return static_cast<int>(Printer().pageLayout().paintRectPixels(Printer().resolution()).height());
}
