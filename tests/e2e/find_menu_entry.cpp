// Looks an application up among those the desktop's menus list, the way GIO-based menus and
// software centres enumerate them, and prints the entry's file, its categories and whether menus
// show it.
// Usage: find_menu_entry DESKTOP_ID
#include <gio/gdesktopappinfo.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DESKTOP_ID\n", argv[0]);
        return 2;
    }
    int status = 1;
    GList* all = g_app_info_get_all();
    for (GList* item = all; item != nullptr; item = item->next) {
        GAppInfo* app = G_APP_INFO(item->data);
        const char* id = g_app_info_get_id(app);
        if (id == nullptr || std::strcmp(id, argv[1]) != 0 || !G_IS_DESKTOP_APP_INFO(app))
            continue;
        GDesktopAppInfo* entry = G_DESKTOP_APP_INFO(app);
        const char* categories = g_desktop_app_info_get_categories(entry);
        std::printf("file=%s\ncategories=%s\nshown=%s\n", g_desktop_app_info_get_filename(entry),
                    categories != nullptr ? categories : "",
                    g_app_info_should_show(app) ? "yes" : "no");
        status = 0;
        break;
    }
    g_list_free_full(all, g_object_unref);
    if (status != 0)
        std::fprintf(stderr, "no application with the id %s\n", argv[1]);
    return status;
}
