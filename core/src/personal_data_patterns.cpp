// Patterns for personal data that a word before it names: a phone number
// after "tel", "Handy" or "☎", nine bare digits after "SSN", a card number
// after "card" or "Kreditkarte". Only the value
// (group 1) becomes the finding.
#include "builtin_pattern.hpp"

namespace quillet::core {

// The word, in the languages our users write, then up to 16 characters that
// are not digits ("Tel.: ", "phone number: ", "tlf./phone: "), then the
// number in any grouping. Whether it is valid in some region is the
// validator's to say.
const BuiltinPattern LABELLED_PHONE_RE{
    R"re((?i:\b(?:tel(?:e(?:phone|fon|fono))?|t[eé]l[eé]phone|t[eé]l|phone|mobile?|mobil|cell(?:phone|ular)?)re"
    R"re(|celular|fax|handy|portable|gsm|tlf|m[oó]vil|tel[eé]fono|whatsapp)\b)re"
    R"re(|電話|手机|手機|電話番号|телефон|тел\.|☎|📞))re"
    R"re([^0-9+(\n]{0,16}(\+?\(?[0-9]{1,5}(?:\)?[ .-]{0,2}\(?[0-9]{1,5}){0,6})\b)re"};

// "SSN: 536225174", "social security number 432769815".
const BuiltinPattern LABELLED_SSN_RE{
    R"re((?i:\b(?:ssn|social security(?: (?:number|no))?)\b)[^0-9\n]{0,6}\b([0-9]{9})\b)re"};

// "CC# 162390397773986", "Kreditkarte 4173 8736 2814 7335 197", "tarjeta
// 5020655347865": twelve to nineteen digits in any grouping, which only a
// label tells from an order number when they run together.
const BuiltinPattern LABELLED_CARD_RE{
    R"re((?i:\b(?:cc|pan|card|cards|card number|card no|credit card|debit card|kreditkarte|karte|karten)re"
    R"re(|kartennummer|tarjeta|carte|carte bancaire|cart[aã]o|carta|kaart|kort|kortnummer|kart|karta)\b))re"
    R"re([^0-9\n]{0,12}\b([0-9](?:[ -]?[0-9]){11,18})\b)re"};

}  // namespace quillet::core
