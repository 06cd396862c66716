// The application's printer, shared by the canvases and the printed report.
#pragma once

#include <QString>
#include <memory>

class QPainter;
class QPrinter;

class TCadPrinter {
 public:
  // The one printer of the program, made on first use.
  static TCadPrinter& Instance();

  QPrinter& Printer();
  // Replaces the printer (tests print to a PDF file this way); the old one must be idle.
  void SetPrinter(std::unique_ptr<QPrinter> printer);

  // Sets the job title; it takes effect at the next BeginDoc.
  void SetTitle(const QString& title);
  // Begins a document; false when the printer cannot start one (nothing is open then).
  bool BeginDoc();
  void EndDoc();
  // Ends an open document without finishing it.
  void Abort();
  bool Printing() const { return painter_ != nullptr; }
  // The printer canvas of the open document, or nullptr.
  QPainter* Canvas() const { return painter_.get(); }
  // Printable page size in printer pixels.
  int PageWidth();
  int PageHeight();

 private:
  TCadPrinter();
  ~TCadPrinter();
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPainter> painter_;
};
