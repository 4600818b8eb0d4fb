#pragma once

// Plugs what the screens layer serves to the layers below it through their seams: the toast
// (TextAlert) that the services show. The screens plug themselves while they live. app/ calls this at
// start; screen tests do too.
void PlugScreenSeams();
