#pragma once

#include <vector>

// The words the demo catalogue is made of. Every brand, vehicle make and company name here is
// invented for the demo.
namespace server::demodata::vocabulary {

// How a brand writes its stock codes ("W75/3", "0897-452-041", "BP1234", "24.4512.07", "KT 451 07",
// "512345TR").
enum class CodeShape { Slash, Dashed, Letters, Dotted, Spaced, Suffix };

struct Brand {
    const char* name;
    const char* description;
    int currency; // 0 TL, 1 dollar, 2 euro
    CodeShape shape;
    const char* prefix; // unique per brand, so codes of two brands never meet
    int width;          // digits of the running number at the smallest size
    double weight;      // share of the catalogue
    double quality;     // price level against the market
    const char* mains;  // main categories the brand makes, e.g. "01 02"
    int pocketLimit;    // highest pocket discount a salesman may give on the brand (%)
};

struct MainCategory {
    const char* code;
    const char* name;
};

struct SubCategory {
    const char* code;
    const char* name;      // as the category list shows it
    const char* noun;      // as item names start, in upper case
    const char* positions; // "ÖN|ARKA", "SAĞ|SOL" or ""
    double price;          // typical list price in TL
    const char* unit;
    int minimum;        // minimum order quantity
    int box;            // units per box
    const char* detail; // extra words for the description
};

struct Make {
    const char* name;
    const char* models; // "ARDA|NEHİR|..."
    const char* oem;    // shape of the maker's part numbers: 9 digit, A letter, others as written
};

struct Region {
    const char* code; // KOD1 and the middle part of the customer code
    const char* city;
    const char* districts; // "Şişli|Bağcılar|..."
    const char* phone;     // area code
    int branch;            // shipment branch (0 Merkez, 1 İstanbul, 2 İzmir)
};

const std::vector<Brand>& brands();
const std::vector<MainCategory>& mainCategories();
const std::vector<SubCategory>& subCategories();
const std::vector<Make>& makes();
const std::vector<const char*>& engines();
const std::vector<Region>& regions();
const std::vector<const char*>& surnames();
const std::vector<const char*>& firstNames();
const std::vector<const char*>& tradeWords();
const std::vector<const char*>& streets();

} // namespace server::demodata::vocabulary
