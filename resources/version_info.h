/* The product information. The version resource of the Windows DLL is made
   from these values, and other systems compile them in. Plain macros: the
   resource compiler reads this file too. */
#pragma once

#define TESSAPORT_PRODUCT_NAME "Tessaport"
#define TESSAPORT_PRODUCT_VERSION "1.0.0"
#define TESSAPORT_VERSION_NUMBERS 1, 0, 0, 0
#define TESSAPORT_LEGAL_COPYRIGHT "Copyright (C) NorvaleSoft. All rights reserved."
#define TESSAPORT_PRODUCT_ID "1"
#define TESSAPORT_COMPANY_NAME "NorvaleSoft"
