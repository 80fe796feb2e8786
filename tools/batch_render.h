#pragma once

// Rendering whole reports: the PDF of one report, with its pages drawn by
// several workers, and the folder form of qrptool render.

#include "render_options.h"

#include <QByteArray>

#include <string>

class PageSource;

// The PDF of every page of source (or of options.page alone), read from file.
// The bytes do not depend on options.jobs. Failures are reported against
// file and return ExitFailure.
int RenderReportPdf(PageSource& source, const std::string& file, const RenderOptions& options,
                    QByteArray& pdf);

// Renders each of options.files into the folder options.out: BASE.pdf, or
// BASE-N.png for each page. Every report is tried; the status is that of
// the worst failure.
int RenderBatch(const RenderOptions& options);
