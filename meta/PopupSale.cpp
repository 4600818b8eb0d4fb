/*
 * Builds the VIP sale popup entirely through the shared popup builder.
 */
#include "meta/PopupSale.h"

PopupSale* PopupSale::Create(engine::Transform* parent) {
    return Build<PopupSale>(parent, "PopupSaleVip", "vip_sale_title", "vip_pass_body", "crown");
}
