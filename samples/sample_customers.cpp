/*
 * Builds a repeatable list of customers by drawing indices into fixed tables of names and cities,
 * and formats money held in cents. The generator starts from the same seed in every call and feeds
 * the fields in turn, so adding or removing a draw changes what comes after it, later customers
 * included. A longer list begins with the same customers as a shorter one.
 */
#include "samples/sample_customers.h"

#include <array>

namespace {

constexpr std::array FirstNames = {
    "Ana",     "Bruno",   "Carla",   "Daniel",  "Eduarda", "Felipe",   "Gabriela", "Henrique", "Isabela",
    "João",    "Larissa", "Marcos",  "Natália", "Otávio",  "Patrícia", "Rafael",   "Sofia",    "Tiago",
    "Vanessa", "Wagner",  "Beatriz", "Caio",    "Helena",  "Lucas",    "Mariana",  "Renato"};
constexpr std::array Surnames = {"Almeida",   "Barbosa", "Cardoso", "Duarte",   "Esteves",     "Ferreira",
                                 "Gonçalves", "Lima",    "Macedo",  "Nogueira", "Oliveira",    "Pereira",
                                 "Queiroz",   "Ribeiro", "Santos",  "Teixeira", "Vasconcelos", "Moura",
                                 "Carvalho",  "Azevedo", "Fonseca", "Rocha"};

struct City {
    const char* name;
    const char* state;
    int areaCode;
};
constexpr std::array Cities = {City{"São Paulo", "SP", 11},      City{"Rio de Janeiro", "RJ", 21},
                               City{"Belo Horizonte", "MG", 31}, City{"Curitiba", "PR", 41},
                               City{"Porto Alegre", "RS", 51},   City{"Salvador", "BA", 71},
                               City{"Recife", "PE", 81},         City{"Fortaleza", "CE", 85},
                               City{"Florianópolis", "SC", 48},  City{"Goiânia", "GO", 62},
                               City{"Campinas", "SP", 19},       City{"Niterói", "RJ", 21},
                               City{"Santos", "SP", 13},         City{"Juiz de Fora", "MG", 32},
                               City{"Londrina", "PR", 43},       City{"São José dos Campos", "SP", 12}};

// A small linear congruential generator: the list must not change between
// runs or machines.
class Sequence {
public:
    uint32_t Next(uint32_t bound) {
        m_state = m_state * 1103515245u + 12345u;
        // The low bits of such a generator repeat in short cycles (the lowest merely alternates),
        // so eight are dropped before the remainder is taken. bound must not be zero.
        return (m_state >> 8) % bound;
    }

private:
    uint32_t m_state = 20240312u;
};

// Lower case without accents, for the e-mail address.
QString MailPart(const QString& name) {
    // The decomposed form splits an accented letter into its base and a combining mark, so
    // dropping the marks turns "João" into "joao".
    QString plain = name.normalized(QString::NormalizationForm_D);
    plain.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return plain.toLower();
}

} // namespace

std::vector<SampleCustomer> MakeSampleCustomers(int count) {
    Sequence random;
    std::vector<SampleCustomer> customers;
    for (int i = 0; i < count; ++i) {
        const QString first = QString::fromUtf8(FirstNames[random.Next(FirstNames.size())]);
        // Some customers carry two surnames, as is usual in Brazil.
        const uint32_t middleIndex = random.Next(Surnames.size());
        // An offset of 1 to 21 among 22 surnames cannot lead back to the middle one: index 20 with
        // a draw of 5 gives 26 % 22 = 4.
        const uint32_t lastIndex = (middleIndex + 1 + random.Next(Surnames.size() - 1)) % Surnames.size();
        const QString middle = QString::fromUtf8(Surnames[middleIndex]);
        const QString last = QString::fromUtf8(Surnames[lastIndex]);
        const City& city = Cities[random.Next(Cities.size())];
        SampleCustomer customer;
        customer.code = QString("C-%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        // The middle surname is drawn even when it is left out, which keeps the number of draws
        // per customer constant.
        customer.name = random.Next(3) == 0 ? first + ' ' + middle + ' ' + last : first + ' ' + last;
        customer.city = QString::fromUtf8(city.name);
        customer.state = QString::fromLatin1(city.state);
        customer.email = MailPart(first) + '.' + MailPart(last) + "@example.com";
        customer.phone =
            QString("(%1) 5555-%2").arg(city.areaCode).arg(100 + random.Next(100), 4, 10, QLatin1Char('0'));
        // From R$ 1.000,00 to R$ 50.000,00 in steps of R$ 500,00, plus up to R$ 75,00.
        customer.creditLimitCents = int64_t(2 + random.Next(99)) * 50000 + int64_t(random.Next(4)) * 2500;
        customers.push_back(customer);
    }
    return customers;
}

QString FormatReais(int64_t cents) {
    const bool negative = cents < 0;
    const uint64_t magnitude = negative ? uint64_t(-cents) : uint64_t(cents);
    QString whole = QString::number(magnitude / 100);
    // Going from the right keeps the positions still to come valid: 1234567 takes a dot at 4, then
    // at 1. Stopping at 0 keeps a dot from leading 123.
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, QLatin1Char('.'));
    return QString("%1%2,%3").arg(negative ? "-" : "", whole).arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}
