/*
 * Fills a row's texts from the given strings, skipping each text that is unset.
 */
#include "frontend/ProfileRow.h"

void ProfileRow::AssignText(const std::string& serial, const std::string& heading, const std::string& value) {
  if (serialNumber) serialNumber->set_text(serial);
  if (headingTxt) headingTxt->set_text(heading);
  if (valueTxt) valueTxt->set_text(value);
}
