/*
 * Opens the store page built from its own settings when the button handler runs.
 */
#include "game/ads/Rate_Control.h"

#include "platform/services/Services.h"

namespace tr {

void Rate_Control::describe(TypeBuilder<Rate_Control>& t) { t.handler("btnRate", &Rate_Control::btnRate); }

void Rate_Control::btnRate() { Services::urls().open(cons.StorePageUrl()); }

} // namespace tr
