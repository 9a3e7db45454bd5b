#pragma once

#include "demodata.h"
#include "random.h"

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

struct sqlite3;

namespace server::demodata {

// Stock state class of an item in its main location, decided when the item is made; the balances,
// supplier orders and flags written later make the server compute that state.
enum class StockClass : std::uint8_t { Var, Kritik, Yolda, Tedarikci, Yok, SiparisIle, Arayiniz, MalKabul };

inline constexpr int kWarehouses = 3; // ERP warehouses 1..3 = stock locations 0..2

struct Item {
    QString code; // STOK_KODU
    int real = 0; // index of the item holding the ERP code (itself unless a "_K" variant)
    int brand = 0;
    int sub = 0;
    int vehicle = -1; // index into Generator::m_vehicles, -1 for items without vehicle fits
    double price = 0; // list price in its currency
    int currency = 0;
    double priceTl = 0;
    double cost = 0; // purchase price in TL
    int minimum = 1; // BR1_PAYDA
    int box = 1;     // BR2_PAYDA
    float minimumStock = 0;
    StockClass stockClass = StockClass::Var;
    std::array<float, kWarehouses> target{}; // balance the movements must leave per warehouse
    bool active = true;
    bool supplierOrder = false; // an open supplier order line waits for it
};

struct Vehicle {
    int id = 0; // ARAC_ID
    int make = 0;
    QString model;     // "ARDA 1.4 BENZİN (2012-2018)"
    QString shortName; // "KORSA ARDA 1.4"
};

struct Customer {
    QString code;
    QString name;
    QString city;
    QString district;
    QString salesman;  // PLASIYER_KODU
    QString condition; // KOSUL_KODU
    QString group;     // GRUBU
    QString invoiceTo; // ERP account the orders are booked to
    int region = 0;
    int branch = 0;
    int vadeDays = 0;
    double discount = 0; // overall general discount (%), for the ERP history's prices
    int activity = 1;    // 0 quiet, 1 regular, 2 busy; -1 never orders (internal cards)
    int payer = 0;       // 0 on time, 1 late, 2 leaves debts open
    bool cargoLimit = false;
    double priceFactor = 1;
    char state = ' '; // cari_durumu: ' ' free, 'B', 'C'
};

// An amount a customer owes: an invoice or the opening balance.
struct Debt {
    QDate date;
    QDate due;
    double amount = 0;
    QString document;
};

// An ERP customer order line with quantity still to deliver.
struct OpenLine {
    int customer = 0;
    QString order;
    QString stockCode; // ERP code
    double remaining = 0;
    QDate date;
};

struct Movements {
    std::vector<float> out[kWarehouses];
    std::vector<float> in[kWarehouses];
};

class Generator {
public:
    Generator(sqlite3* db, const Options& options, const Progress& progress);
    Summary run();

private:
    // generator.cpp
    void settings();
    void programSettings();
    void finish();
    void beginStep(const QString& text, double weight);
    void reportWithin(double fraction);
    // Notes a table the data wrote, for the summary.
    void counted(const QString& table, std::int64_t rows);
    QString day(const QDate& date) const;
    QString stamp(const QDate& date, int secondOfDay) const;

    // catalogue.cpp
    void catalogue();
    void complementaryGroups();
    void campaigns();

    // people.cpp
    void people();
    void discounts();

    // documents.cpp
    void orders();
    void payments();
    void supplierDocuments();
    void stockOpenings();
    void documentSeries();

    // merge.cpp
    void stagedOrderLines();

    // extras.cpp
    void baskets();
    void content();

    // stockhistory.cpp
    void stockHistory();
    void pictureSets();
    // finance.cpp
    void accountHistory();
    // invoices.cpp
    void invoiceDetails();
    // pos.cpp
    void cardPayments();
    // analyses.cpp
    void activityData();

    sqlite3* m_db;
    Options m_options;
    Progress m_progress;
    Summary m_summary;

    QDate m_today;
    QDate m_periodStart; // first day of the ERP history
    double m_usd = 0;
    double m_eur = 0;

    std::vector<Item> m_items;
    std::vector<int> m_realItems;    // indexes of items that are ERP stock cards
    std::vector<int> m_offeredItems; // active items, what orders and baskets choose from
    std::vector<Vehicle> m_vehicles;
    std::map<std::pair<int, int>, std::vector<int>> m_itemsByVehicleSub; // a few items per (vehicle, sub)
    std::map<int, std::vector<int>> m_universalBySub;
    std::vector<Customer> m_customers;
    std::vector<QString> m_salesmen;
    std::vector<QString> m_suppliers; // ERP supplier card per brand
    Movements m_moves;
    std::vector<std::vector<Debt>> m_debts; // per customer, by date
    std::vector<OpenLine> m_openLines;
    std::array<int, 3> m_orderSeries{};    // last ERP customer order number per branch
    std::array<int, 3> m_dispatchSeries{}; // last dispatch note number per branch

    // progress
    double m_totalWeight = 0;
    double m_doneWeight = 0;
    double m_stepWeight = 0;
    QString m_stepText;
    int m_lastPercent = -1;
};

// Fixed values of the data.
inline constexpr double kVat = 20;
inline const char* const kSeries = "A";         // customer orders (TBLSERINO kind 7)
inline const char* const kDispatchSeries = "I"; // dispatch notes (kind 2)

} // namespace server::demodata
