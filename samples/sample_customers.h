#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// Made-up customers for the sample report: Portuguese-style names and
// Brazilian cities, e-mail addresses at example.com, telephone numbers in the
// 5555 range and credit limits. The same count always gives the same list.
struct SampleCustomer {
    QString code;  // "C-0001"
    QString name;  // "Ana Beatriz Ferreira"
    QString city;  // "Belo Horizonte"
    QString state; // "MG"
    QString email; // "ana.ferreira@example.com"
    QString phone; // "(31) 5555-0142"
    int64_t creditLimitCents = 0;
};

std::vector<SampleCustomer> MakeSampleCustomers(int count);

// "1.234.567,89": reais with the thousands dot and decimal comma.
QString FormatReais(int64_t cents);
