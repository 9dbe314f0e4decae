# The shared models of the topology catalog and of the entity catalog, and
# the catalog's drag-and-drop format.
if(TARGET cpnentitycatalogmodel)
  guicore_add_test(tst_gcdragdrop SOURCES tst_gcdragdrop.cpp EntityCatalogStandIn.h LIBS cpnentitycatalogmodel
    LABELS gui unit)
endif()
if(TARGET cpnentitycatalogmodel AND TARGET cpntopologycatalogmodel)
  guicore_add_test(tst_gccatalogmodels SOURCES tst_gccatalogmodels.cpp
    LIBS cpnentitycatalogmodel cpntopologycatalogmodel LABELS gui e2e)
endif()
if(TARGET cpnentitycatalogmodel)
  guicore_add_test(tst_gcentitycatalogmodel SOURCES tst_gcentitycatalogmodel.cpp EntityCatalogStandIn.h
    LIBS cpnentitycatalogmodel LABELS gui unit)
endif()
if(TARGET cpntopologycatalogmodel)
  guicore_add_test(tst_gctopologyitem SOURCES tst_gctopologyitem.cpp LIBS cpntopologycatalogmodel LABELS gui unit)
endif()
