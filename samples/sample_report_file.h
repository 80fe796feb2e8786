#pragma once

#include <string>

// Writes the sample report as a saved-report file (QRP) of pageCount pages
// recorded at pixelsPerInch. Raises the storage errors ("Cannot create file
// %s", ...) when the file cannot be written.
void WriteSampleReportFile(const std::string& fileName, int pageCount, int pixelsPerInch);
